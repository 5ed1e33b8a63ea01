// Contact tiles: a list in icon mode whose delegate paints each tile (photo or initials, title, details).
#include "preview/ContactView.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <array>

namespace korvale {

namespace {

constexpr int kTitleChars = 7;
constexpr int kLineChars = 25;
constexpr int kWideLineChars = 27;
constexpr int kTileLines = 5;
constexpr int kTileHeight = 118;
constexpr int kPhotoWidth = 64;
constexpr int kPhotoHeight = 80;

// The first `n` code points of `text`.
QString LeftCodePoints(const QString& text, int n)
{
    int units = 0;
    for (int seen = 0; units < text.size() && seen < n; ++seen)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

int CodePoints(const QString& text) { return int(text.toUcs4().size()); }

// The detail lines a contact tile takes from the record's "label value" lines, in this order.
constexpr std::array<const char*, 9> kContactLabels = {
    "Email Address :", "Company Name :",  "Job Title :",      "Office Phone :",  "Cell Phone :",
    "Home Phone :",    "Primary Phone :", "Office Address :", "Street Address :"};

class TileDelegate : public QStyledItemDelegate {
public:
    explicit TileDelegate(CContactFormView* view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(CContactFormView::TileWidth(m_view->WideLayout()), kTileHeight);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        const QRect tile = option.rect.adjusted(3, 3, -3, -3);
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->setPen(selected ? option.palette.highlight().color() : option.palette.mid().color());
        p->setBrush(option.palette.base());
        p->drawRect(tile.adjusted(0, 0, -1, -1));
        // The title bar.
        const QFontMetrics fm = option.fontMetrics;
        const QRect titleBar(tile.left() + 1, tile.top() + 1, tile.width() - 2, fm.height() + 6);
        p->fillRect(titleBar, selected ? option.palette.highlight() : QBrush(QColor(0xd6, 0xe4, 0xf3)));
        QFont bold = option.font;
        bold.setBold(true);
        p->setFont(bold);
        p->setPen(selected ? option.palette.highlightedText().color() : QColor(0x1f, 0x3a, 0x5f));
        p->drawText(titleBar.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, m_view->TileTitle(row));
        p->setFont(option.font);
        // The photo, or the initials of the name.
        const QRect photoBox(tile.left() + 6, titleBar.bottom() + 5, kPhotoWidth, kPhotoHeight - 12);
        const QPixmap photo = m_view->Photo(row);
        if (!photo.isNull()) {
            const QPixmap scaled = photo.scaled(photoBox.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p->drawPixmap(photoBox.left() + (photoBox.width() - scaled.width()) / 2, photoBox.top(), scaled);
        } else {
            p->fillRect(photoBox, QColor(0xe3, 0xe3, 0xe3));
            QString initials;
            if (const ContactsDetailsData* r = m_view->Record(row))
                for (const QString& word :
                     QString::fromStdString(r->displayName).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    if (initials.size() < 2) initials += LeftCodePoints(word, 1).toUpper();
            p->setPen(QColor(0x70, 0x70, 0x70));
            p->drawText(photoBox, Qt::AlignCenter, initials);
        }
        // The detail lines beside the photo.
        p->setPen(option.palette.text().color());
        int y = titleBar.bottom() + 4;
        const int x = photoBox.right() + 8;
        for (const QString& line : m_view->TileLines(row)) {
            if (y + fm.height() > tile.bottom()) break;
            p->drawText(QRect(x, y, tile.right() - x - 4, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        fm.elidedText(line, Qt::ElideNone, tile.right() - x - 4));
            y += fm.height() + 1;
        }
        p->restore();
    }

private:
    CContactFormView* m_view;
};

}  // namespace

QString CutTileTitle(const QString& name)
{
    return CodePoints(name) >= kTitleChars + 1 ? LeftCodePoints(name, kTitleChars) : name;
}

QString CutTileLine(const QString& line, bool wide)
{
    const int keep = wide ? kWideLineChars : kLineChars;
    return CodePoints(line) >= keep + 1 ? LeftCodePoints(line, keep) + QStringLiteral("..") : line;
}

QStringList ContactTileDetails(const ContactsDetailsData& record)
{
    const QStringList lines = QString::fromStdString(record.detailText).split(QStringLiteral("\r\n"));
    auto valueOf = [](const QString& line, const QString& label) -> QString {
        const QString prefix = label + QLatin1Char(' ');
        return line.startsWith(prefix) ? line.mid(prefix.size()) : QString();
    };
    QStringList details;
    if (record.isGroup) {
        for (const QString& line : lines)
            if (const QString v = valueOf(line, QStringLiteral("Name :")); !v.isEmpty()) details << v;
    } else {
        for (const char* label : kContactLabels) {
            for (const QString& line : lines) {
                const QString v = valueOf(line, QLatin1String(label));
                if (v.isEmpty()) continue;
                // Line breaks inside a value (street addresses) become blanks on the tile.
                details << v.simplified();
                break;  // the first value of a label only
            }
        }
    }
    return details.mid(0, kTileLines);
}

QString ContactTileText(const ContactsDetailsData& record, bool wide)
{
    const QString titleIndent(wide ? 8 : 11, QLatin1Char(' '));
    const QString lineIndent(wide ? 12 : 23, QLatin1Char(' '));
    QString text =
        QLatin1Char('\n') + titleIndent + CutTileTitle(QString::fromStdString(record.displayName)) + QLatin1Char('\n');
    for (const QString& line : ContactTileDetails(record))
        text += lineIndent + CutTileLine(line, wide) + QLatin1Char('\n');
    return text;
}

CContactFormView::CContactFormView(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("CContactFormView"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(4);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TileDelegate(this));
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (const ContactsDetailsData* r = Record(row(item))) emit contactActivated(r);
    });
}

int CContactFormView::TileWidth(bool wide) { return wide ? 320 : 264; }

void CContactFormView::SetItems(std::vector<const ContactsDetailsData*> items)
{
    clear();
    m_items = std::move(items);
    m_photos.assign(m_items.size(), QPixmap());
    m_photoRead.assign(m_items.size(), false);
    for (const ContactsDetailsData* r : m_items) {
        auto* item = new QListWidgetItem(this);
        // The whole name for searching, tool tips and screen readers; the tile shows it cut.
        item->setText(QString::fromStdString(r->displayName));
        item->setToolTip(QString::fromStdString(r->displayName));
    }
    ApplyLayout();
}

void CContactFormView::Clear() { SetItems({}); }

const ContactsDetailsData* CContactFormView::Record(int row) const
{
    return row >= 0 && row < int(m_items.size()) ? m_items[std::size_t(row)] : nullptr;
}

QString CContactFormView::TileTitle(int row) const
{
    const ContactsDetailsData* r = Record(row);
    return r ? CutTileTitle(QString::fromStdString(r->displayName)) : QString();
}

QStringList CContactFormView::TileLines(int row) const
{
    QStringList lines;
    if (const ContactsDetailsData* r = Record(row))
        for (const QString& line : ContactTileDetails(*r)) lines << CutTileLine(line, m_bWide);
    return lines;
}

QPixmap CContactFormView::Photo(int row) const
{
    const ContactsDetailsData* r = Record(row);
    if (!r) return {};
    const std::size_t i = std::size_t(row);
    if (!m_photoRead[i]) {
        m_photoRead[i] = true;
        if (!r->pictureData.empty()) {
            QImage image;
            if (image.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(r->pictureData))))
                m_photos[i] = QPixmap::fromImage(
                    image.scaled(kPhotoWidth * 2, kPhotoHeight * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    return m_photos[i];
}

bool CContactFormView::TileHasPhoto(int row) const { return !Photo(row).isNull(); }

void CContactFormView::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    ApplyLayout();
}

void CContactFormView::ApplyLayout()
{
    const bool wide = viewport()->width() >= 3 * (TileWidth(true) + 2 * spacing());
    const bool changed = wide != m_bWide;
    m_bWide = wide;
    setGridSize(QSize(TileWidth(m_bWide) + 2 * spacing(), kTileHeight + 2 * spacing()));
    if (changed) doItemsLayout();
    viewport()->update();
}

}  // namespace korvale
