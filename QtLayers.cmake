# The Qt 6 Widgets layers and the korvale-olm desktop program. Only these targets link Qt.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
