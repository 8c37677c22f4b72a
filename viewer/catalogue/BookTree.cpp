/*
 * Fills the catalogue page when a catalogue node is chosen: clears the page, points the shared
 * ModExplor book connection at the catalogue's database, builds the drawing tree from tblBook in
 * three levels (the Root row, 'C' chapters, then 'D1' drawings by 序号) and shows the cover within a
 * size limit. Every database step runs inside Skipping, so a failed step leaves the tree partly
 * built instead of stopping the page. One Recordset is reused and closed between the queries.
 */
#include "catalogue/BookTree.h"
#include "ModExplor.h"
#include "catalogue/BilingualName.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/frmExplore.h"
#include "common/PageBuilds.h"
#include "common/TextRules.h"
#include "controls/ImageLists.h"
#include "controls/KeyedTree.h"
#include "controls/PictureArray.h"
#include "controls/PictureBox.h"
#include "controls/ReportList.h"
#include "controls/ScrollArea.h"
#include "controls/Shape.h"
#include "data/DataAccess.h"
#include "data/OptionalFields.h"
#include "drawing/PictureNotice.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <cmath>

namespace BookTree {

namespace {

QString Text(const Recordset& records, const char* column)
{
    return TextRules::DisplayText(FieldOrNull(records, QString::fromUtf8(column)));
}

// Runs one step of the tree filling; a failure skips that step only, so the rest of the tree is still built.
template <class Step> void Skipping(Step step)
{
    try {
        // Only std::exception is caught; anything else still leaves the step and its caller.
        step();
    } catch (const std::exception&) {
    }
}

// Opens the query and runs row for each of its rows; a row that fails is skipped, the others still come.
template <class Row> void EachRow(Recordset& records, const QString& sql, Connection& connection, Row row)
{
    Skipping([&] {
        records.Open(sql, connection);
        // MoveNext sits outside the per-row Skipping, so a failing row is skipped and the walk
        // moves on; a failing Open or MoveNext ends the whole query.
        for (; !records.Eof(); records.MoveNext()) Skipping(row);
    });
}

void ClearPage(frmExplore& w)
{
    w.TVbook->RemoveAll();
    // The hotspot images are unloaded from the highest index down to 1; element 0 is kept.
    for (int i = w.HotImg->UBound(); i >= 1; --i) w.HotImg->Unload(i);
    w.imgMain->RemovePicture();
    w.LVpart->RemoveAllRows();
    w.Shp->setVisible(false);
    w.lbTitle->setVisible(false);
    PictureNotice::Clear(w);
}

void FillBookTree(KeyedTree& tree, bool english)
{
    ModExplor::BookConnection = std::make_shared<Connection>();
    // A new connection replaces the previous one on every fill; if it fails to open, each query
    // below fails in turn and is skipped, leaving the tree empty.
    Skipping([] { ModExplor::BookConnection->Open(ModExplor::BookConnectionString); });
    ModExplor::BookRecordset = std::make_shared<Recordset>();
    Recordset& records = *ModExplor::BookRecordset;
    Connection& connection = *ModExplor::BookConnection;

    Skipping([&] {
        records.Open(QStringLiteral("Select * from tblBook where 级 = 'Root'"), connection);
        if (records.Eof()) return;
        const QString name = Text(records, "名称");
        const QString remark = Text(records, "备注");
        // Only the first Root row is used: a name "Engine " with remark "A" gives "Engine [版本:A]"
        // in Chinese, while English shows the EnglishPart of the name in capitals before "
        // [ver:A]".
        const QString text = english ? EnglishPart(name).toUpper() + QStringLiteral(" [ver:") + remark + QLatin1Char(']')
                                     : name.trimmed() + QStringLiteral(" [版本:") + remark + QLatin1Char(']');
        if (QTreeWidgetItem* root = tree.Add(QString(), QStringLiteral("Root"), text, TreePicture::Root)) {
            root->setExpanded(true);
            KeyedTree::SetTag(root, Text(records, "级"));
        }
    });
    Skipping([&] { records.Close(); });
    EachRow(records, QStringLiteral("Select * from tblBook where 级 = 'C'"), connection, [&] {
        const QString name = Text(records, "名称").trimmed().toUpper();
        // Chapter keys are B plus the trimmed 图号, and each drawing is added under the key B plus
        // its 归属, so a drawing joins the chapter whose 图号 its 归属 names.
        QTreeWidgetItem* node = tree.Add(QStringLiteral("Root"), QLatin1Char('B') + Text(records, "图号").trimmed(),
                                         english ? EnglishPart(name) : name, TreePicture::Chapter);
        KeyedTree::SetTag(node, Text(records, "级"));
    });
    Skipping([&] { records.Close(); });
    EachRow(records, QStringLiteral("Select * from tblBook where 级 = 'D1' order by 序号"), connection, [&] {
        const QString number = Text(records, "图号").trimmed();
        const QString name = Text(records, "名称").trimmed().toUpper();
        // In Chinese, number A01 with name pump shows "A01.PUMP"; English uses the EnglishPart of
        // the capitalised name.
        QTreeWidgetItem* node = tree.Add(QLatin1Char('B') + Text(records, "归属").trimmed(), QLatin1Char('B') + number,
                                         number + QLatin1Char('.') + (english ? EnglishPart(name) : name),
                                         TreePicture::Drawing);
        KeyedTree::SetTag(node, Text(records, "级"));
    });
    Skipping([&] { records.Close(); });
    ModExplor::BookRecordset.reset();
}

// Loads the cover into imgMain at its limited size; false when the cover is missing or not a picture.
bool ShowCover(frmExplore& w, const QString& folder)
{
    PictureBox& img = *w.imgMain;
    img.SetStretch(true);
    img.RemovePicture();
    const QString cover = CatalogueFiles::Find(folder, CatalogueFiles::Cover);
    if (!img.LoadPicture(cover)) {
        // A cover that is there but refused (damaged, or claiming a huge size) says why; none is no news.
        const QString why = img.CurrentPicture().Why();
        if (QFileInfo(cover).isFile() && !why.isEmpty()) PictureNotice::Show(w, QDir::toNativeSeparators(cover), why);
        return false;
    }
    img.SetStretch(false);
    img.SetStretch(true);
    img.Move(0, 0);
    // The natural size is recorded before LimitCoverSize shrinks the picture, and the scroll area
    // then takes the limited size.
    w.NaturalWidth = img.Width();
    w.NaturalHeight = static_cast<int32_t>(std::lround(img.Height()));
    float width = img.Width(), height = img.Height();
    LimitCoverSize(width, height);
    img.Move(0, 0, width, height);
    w.S1->SetContentHeight(static_cast<int32_t>(std::lround(img.Height())));
    w.S1->SetContentWidth(static_cast<int32_t>(std::lround(img.Width())));
    return true;
}

} // namespace

// Keeps the aspect ratio and shrinks only when a side is above CoverLimit, the longer side
// becoming CoverLimit: with L for the limit, 3L by 2L becomes L by 2L/3, and 2L by L/2 becomes L
// by L/4; a picture within the limit is unchanged.
void LimitCoverSize(float& width, float& height)
{
    const float w = width, h = height;
    if (w > CoverLimit && h > CoverLimit) {
        if (w >= h) {
            width = CoverLimit;
            height = h * CoverLimit / w;
        } else {
            height = CoverLimit;
            width = w * CoverLimit / h;
        }
    } else if (w > CoverLimit) {
        height = h * CoverLimit / w;
        width = CoverLimit;
    } else if (h > CoverLimit) {
        width = w * CoverLimit / h;
        height = CoverLimit;
    }
}

void OpenSelectedCatalogue(frmExplore& w)
{
    const QPointer<frmExplore> guard(&w);
    // When PageBuilds::Deferred takes the call, this one returns; the lambda it holds re-enters
    // only while the window still exists.
    if (PageBuilds::Deferred(QStringLiteral("book"), [guard] { if (guard) OpenSelectedCatalogue(*guard); })) return;
    const PageBuilds::Building building;
    w.S1->SetContentHeight(0);
    w.S1->SetContentWidth(0);
    // processEvents can run other handlers, including one that closes the window, so the guard is
    // checked right after it.
    QCoreApplication::processEvents();
    if (!guard) return;
    w.imgMain->RemovePicture();
    w.imgMain->SetStretch(false);

    QTreeWidgetItem* node = w.TVbooks->SelectedNode();
    if (!node) return;
    ClearPage(w);
    if (KeyedTree::Picture(node) != TreePicture::Catalogue) return;   // a series node: the page stays empty

    const QString folder = KeyedTree::Tag(node);
    // The node's tag is the catalogue folder; the database path and its connection text are stored
    // in ModExplor before FillBookTree opens the connection.
    ModExplor::CurrentBookPath = CatalogueFiles::Find(folder, CatalogueFiles::Database);
    ModExplor::BookConnectionString = DatabaseConnectionText(ModExplor::CurrentBookPath);
    w.TVbook->RemoveAll();
    FillBookTree(*w.TVbook, ModExplor::IsEnglish());

    if (!ShowCover(w, folder)) {
        // The book tree stays; the drawing area stays empty.
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        if (ModExplor::BookConnection && ModExplor::BookConnection->IsOpen()) ModExplor::BookConnection->Close();
    }
}

} // namespace BookTree
