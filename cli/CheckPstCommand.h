// olmconv check-pst: integrity walk of a PST file, for files we wrote and files others wrote.
#pragma once

namespace korvale {

// Arguments after "check-pst": FILE [--max-errors N]. Exit code 0 clean, 1 errors found or the file
// cannot be read, 2 wrong usage, 3 interrupted.
int RunCheckPstCommand(int argc, char** argv);

}  // namespace korvale
