// CContactFormView: one tile per contact or group of the folder shown, with the photo, the name as the
// title and a few detail lines, both cut to the tile's width; a double click opens the details.
#pragma once

#include "items/ItemRecords.h"

#include <QListWidget>
#include <QPixmap>
#include <QStringList>
#include <vector>

namespace korvale {

// A tile's texts. The title keeps names of up to 7 characters and cuts longer ones to their
// first 7; a detail line keeps up to 25 characters and cuts longer ones to their first 25
// followed by ".." (the wider layout: 27). Characters are code points.
QString CutTileTitle(const QString& name);
QString CutTileLine(const QString& line, bool wide);
// The details a tile shows, in order: for a contact its first e-mail address, company, job
// title, phone numbers and street address; for a group its members' addresses.
QStringList ContactTileDetails(const ContactsDetailsData& record);
// The tile's text as it is laid out: a line break and the title indented by 11 blanks (wider
// layout: 8), then each cut detail line indented by 23 blanks (wider: 12) and ended by a line break.
QString ContactTileText(const ContactsDetailsData& record, bool wide);

class CContactFormView : public QListWidget {
    Q_OBJECT
public:
    explicit CContactFormView(QWidget* parent = nullptr);

    // The contacts and groups of the folder shown (kept by the caller while shown).
    void SetItems(std::vector<const ContactsDetailsData*> items);
    void Clear();
    const ContactsDetailsData* Record(int row) const;
    // The wider tiles are used once the view is wide enough for three of them in a row.
    bool WideLayout() const { return m_bWide; }
    QString TileTitle(int row) const;
    QStringList TileLines(int row) const;
    bool TileHasPhoto(int row) const;
    // The photo of a record (cached; null when it has none or it cannot be read).
    QPixmap Photo(int row) const;
    static int TileWidth(bool wide);

signals:
    void contactActivated(const korvale::ContactsDetailsData* record);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyLayout();

    std::vector<const ContactsDetailsData*> m_items;
    mutable std::vector<QPixmap> m_photos;
    mutable std::vector<bool> m_photoRead;
    bool m_bWide = false;
};

}  // namespace korvale
