// The controls layer: keyed trees, the report list, picture controls and their array, the scroll area, the toolbar.
#include "TestSupport.h"
#include "controls/KeyedToolbar.h"
#include "controls/KeyedTree.h"
#include "controls/PictureArray.h"
#include "controls/PictureBox.h"
#include "controls/ReportList.h"
#include "controls/ScrollArea.h"

#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QApplication>
#include <QHelpEvent>
#include <gtest/gtest.h>

namespace {

// Left half red, right half blue.
QImage TwoColours(int w, int h)
{
    // Builds an RGB32 image in which red takes the first w / 2 columns and blue the rest, so for
    // an odd width blue is one column wider: w = 5 gives 2 red and 3 blue columns.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, Qt::red);
    p.fillRect(w / 2, 0, w - w / 2, h, Qt::blue);
    return image;
}

// Gives the middle of a node's row in viewport coordinates, which is where QTest mouse events sent
// to tree.viewport() must land; the row has to be laid out and shown for the point to hit it.
QPoint Centre(KeyedTree& tree, QTreeWidgetItem* node) { return tree.visualItemRect(node).center(); }

} // namespace

// Add takes a parent key, a key, the text and a picture number, and an empty parent key puts the
// node at the top level. This test builds the chain S1 > S1.1 > D85, then checks that Add returns
// nullptr instead of a node for a duplicate key at any depth or for a missing parent.
TEST(KeyedTree, KeysAreUniqueOverTheWholeTreeAndParentsMustExist)
{
    KeyedTree tree;
    ASSERT_NE(tree.Add("", "S1", "SERIES", 1), nullptr);
    QTreeWidgetItem* sub = tree.Add("S1", "S1.1", "SUB", 1);
    ASSERT_NE(sub, nullptr);
    QTreeWidgetItem* book = tree.Add("S1.1", "D85", "D85 BOOK", 4);
    ASSERT_NE(book, nullptr);
    // A tag is extra text kept on a node beside its key; a node that was never given one reads
    // back as an empty string, as the check on sub shows.
    KeyedTree::SetTag(book, "/data/d85/");

    EXPECT_EQ(tree.Add("", "D85", "AGAIN AT TOP", 4), nullptr);        // key used deep in the tree
    EXPECT_EQ(tree.Add("S1", "S1.1", "AGAIN BELOW", 1), nullptr);      // key used by a sibling
    EXPECT_EQ(tree.Add("S9", "X", "ORPHAN", 4), nullptr);              // parent missing
    EXPECT_EQ(tree.Node("X"), nullptr);
    // Each refused Add leaves the tree unchanged: Count covers nodes at every depth (3), while
    // QTreeWidget's topLevelItemCount sees only S1.
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_EQ(tree.topLevelItemCount(), 1);

    EXPECT_EQ(tree.Node("D85"), book);
    EXPECT_EQ(book->parent(), sub);
    EXPECT_EQ(KeyedTree::Key(book), "D85");
    EXPECT_EQ(KeyedTree::Tag(book), "/data/d85/");
    EXPECT_EQ(book->text(0), "D85 BOOK");
    EXPECT_EQ(KeyedTree::Picture(book), 4);
    EXPECT_EQ(KeyedTree::Tag(sub), "");

    // Keys compare exactly: letter case makes another key.
    EXPECT_NE(tree.Add("S1", "d85", "LOWER", 4), nullptr);

    // Nodes without a key never collide and cannot be found by key.
    EXPECT_NE(tree.Add("", "", "NO KEY 1", 1), nullptr);
    EXPECT_NE(tree.Add("", "", "NO KEY 2", 1), nullptr);
    // Two nodes have an empty key, yet looking up "" finds neither of them.
    EXPECT_EQ(tree.Node(""), nullptr);

    // RemoveAll must clear both the widget's items and the key lookup, or the Add of D85
    // afterwards would be refused as a duplicate.
    tree.RemoveAll();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(tree.Node("D85"), nullptr);
    EXPECT_NE(tree.Add("", "D85", "D85 BOOK", 4), nullptr);           // keys are free again
}

// A node expanded while it has no children must keep that state once children arrive; a node never
// expanded stays closed.
TEST(KeyedTree, ExpandedBeforeChildrenAreAddedStaysExpanded)
{
    KeyedTree tree;
    // The tree is shown before nodes are added, so expansion is tested on a live view.
    tree.show();
    QTreeWidgetItem* series = tree.Add("", "S1", "SERIES", 1);
    series->setExpanded(true);
    tree.Add("S1", "A", "A", 4);
    tree.Add("S1", "B", "B", 4);
    QTreeWidgetItem* closed = tree.Add("", "S2", "CLOSED", 1);
    tree.Add("S2", "C", "C", 4);
    EXPECT_TRUE(series->isExpanded());
    EXPECT_FALSE(closed->isExpanded());
    // visualItemRect is valid only for a row that is actually laid out, so a valid rect for B
    // shows that S1's children are really displayed and not just flagged as expanded.
    EXPECT_TRUE(tree.visualItemRect(tree.Node("B")).isValid());
}

// Click counts mouse clicks of any button anywhere on a row, including the expand box; keyboard
// navigation and Select change the selection without raising it.
TEST(KeyedTree, EveryMouseClickRaisesClickButKeyboardMovesDoNot)
{
    KeyedTree tree;
    tree.resize(300, 300);
    QTreeWidgetItem* s1 = tree.Add("", "S1", "SERIES ONE", 1);
    tree.Add("S1", "A", "BOOK A", 4);
    QTreeWidgetItem* b = tree.Add("", "B", "BOOK B", 4);
    QTreeWidgetItem* s2 = tree.Add("", "S2", "SERIES TWO", 1);
    tree.Add("S2", "C", "BOOK C", 4);
    tree.show();
    // Mouse events need real geometry, and before exposure the row rects used for the click points
    // may not match what is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    // The spy counts every Click from here on, so each check below compares against the running
    // total.
    QSignalSpy clicks(&tree, &KeyedTree::Click);

    // A click that selects.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, Centre(tree, b));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(tree.SelectedNode(), b);

    // A click on the node already selected.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, Centre(tree, b));
    EXPECT_EQ(clicks.count(), 2);

    // A click on the expand box of another node: it opens, the selection stays.
    const QRect r = tree.visualItemRect(s2);
    // The expand box sits in the indentation to the left of the row's rect, and half an
    // indentation left of r.left() at the row's middle lands on it. The click still counts as the
    // third, but b stays selected.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(r.left() - tree.indentation() / 2, r.center().y()));
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_TRUE(s2->isExpanded());
    EXPECT_EQ(tree.SelectedNode(), b);

    // A right click counts too.
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, Centre(tree, s1));
    EXPECT_EQ(clicks.count(), 4);

    // Keyboard moves change the selection without a click.
    tree.setFocus();
    // setCurrentItem starts the keyboard walk at b; Down and then Up twice end one row above b, so
    // the selection moves while the count stays at 4.
    tree.setCurrentItem(b);
    QTest::keyClick(tree.viewport(), Qt::Key_Down);
    QTest::keyClick(tree.viewport(), Qt::Key_Up);
    QTest::keyClick(tree.viewport(), Qt::Key_Up);
    EXPECT_NE(tree.SelectedNode(), b);
    EXPECT_EQ(clicks.count(), 4);

    // Selecting in code raises none either.
    tree.Select(b);
    // Select in code must move the selection to b and still leave the count at 4.
    EXPECT_EQ(tree.SelectedNode(), b);
    EXPECT_EQ(clicks.count(), 4);
}

// A name cut short by a narrow pane shows whole in a tooltip; a name that fits shows none.
TEST(KeyedTree, ANameCutShortShowsWholeInATooltip)
{
    KeyedTree tree;
    // At 160 pixels wide the long mixed-script name is cut short, while "MX" fits whole.
    tree.resize(160, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const QString longName = QStringLiteral("MX320推士机 MX320 Bulldozer [版本:2009年第1版 Edition 1, 2009]");
    // A null QString parent key adds at the top level, the same as "".
    tree.Add(QString(), "short", "MX", 0);
    tree.Add(QString(), "long", longName, 0);
    // The short one first: a tooltip once shown keeps its text while it fades.
    for (const auto& [key, tip] : {std::pair{"short", QString()}, std::pair{"long", longName}}) {
        const QRect at = tree.visualItemRect(tree.Node(key));
        // Sending a ToolTip QHelpEvent straight to the viewport mimics hovering without waiting
        // for the hover delay; the event needs both the local and the global position.
        QHelpEvent help(QEvent::ToolTip, at.center(), tree.viewport()->mapToGlobal(at.center()));
        QApplication::sendEvent(tree.viewport(), &help);
        EXPECT_EQ(QToolTip::text(), tip) << key;
    }
    // Hides the tooltip so it does not carry into later tests that share the QApplication.
    QToolTip::hideText();
}

// Rows are numbered from 1: AddRow returns the new row's number, or 0 when it refuses. Every
// lookup (Text, SubItem, SmallIcon, Key, Select) takes that number, and 0 also means "no row".
TEST(ReportList, ColumnsRowsKeysPositionsSubItemsIconsAndCheckBoxes)
{
    ReportList list;
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    list.SetSmallIcons({QIcon(red), QIcon(blue)});
    // Column widths are given in twips at 15 per pixel: 600 becomes 40 px and 1500 becomes 100 px.
    list.AddColumn("图序号 Fig. No.", 600);
    list.AddColumn("零件号 Part No.", 1500);
    list.AddColumn("数量 Q'TY", 1000, ReportList::Center);
    // SetColumnAlignment counts columns from 1, so 2 here is the "零件号" column, whose cells become
    // right-aligned in rows added later. The third column's heading keeps the Center given to
    // AddColumn.
    list.SetColumnAlignment(2, ReportList::Right);
    EXPECT_EQ(list.ColumnCount(), 3);
    EXPECT_EQ(list.headerItem()->text(1), "零件号 Part No.");
    EXPECT_EQ(list.columnWidth(0), 40);      // 600 twips
    EXPECT_EQ(list.columnWidth(1), 100);     // 1500 twips
    EXPECT_EQ(list.headerItem()->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // AddRow(key, text, icon) appends rows 1 and 2. The duplicate key returns 0 and adds nothing,
    // so BY-22 becomes row 3 and Count is 3.
    EXPECT_EQ(list.AddRow("BZ12-35", "5", 1), 1);
    EXPECT_EQ(list.AddRow("BX-11", "1", 2), 2);
    EXPECT_EQ(list.AddRow("BZ12-35", "5", 2), 0);     // key already in the list
    EXPECT_EQ(list.AddRow("BY-22", "2", 2), 3);
    EXPECT_EQ(list.Count(), 3);
    // SetSubItem(row, n, text) with n = 1 writes the second column, so Text(1) from the first
    // column stays "5".
    list.SetSubItem(1, 1, "Z12-3");
    list.SetSubItem(1, 2, "2");
    EXPECT_EQ(list.Text(1), "5");
    EXPECT_EQ(list.SubItem(1, 1), "Z12-3");
    EXPECT_EQ(list.SubItem(1, 2), "2");
    EXPECT_EQ(list.topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Icons are numbered from 1 in the list given to SetSmallIcons: 1 is red and 2 is blue.
    EXPECT_EQ(list.SmallIcon(1), 1);
    EXPECT_EQ(list.SmallIcon(2), 2);
    list.SetSmallIcon(2, 1);
    EXPECT_EQ(list.SmallIcon(2), 1);
    EXPECT_FALSE(list.topLevelItem(1)->icon(0).isNull());

    EXPECT_EQ(list.RowOfKey("BY-22"), 3);
    // Removing row 2 by its key moves the later rows up, so BY-22 goes from 3 to 2, and a key that
    // is gone gives row 0.
    list.RemoveRow("BX-11");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.RowOfKey("BY-22"), 2);
    EXPECT_EQ(list.RowOfKey("BX-11"), 0);
    EXPECT_EQ(list.Key(2), "BY-22");
    EXPECT_EQ(list.AddRow("BX-11", "1"), 3);          // the removed key is free again

    // A fresh list has no selected row, reported as 0.
    EXPECT_EQ(list.SelectedRow(), 0);
    list.Select(2);
    EXPECT_EQ(list.SelectedRow(), 2);
    // A row number past Count gives empty text instead of failing.
    EXPECT_EQ(list.SubItem(9, 1), "");               // no such row

    list.RemoveAllRows();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ColumnCount(), 3);                 // headings stay
    EXPECT_EQ(list.AddRow("BZ12-35", "5"), 1);
    // RemoveAllColumns drops the rows as well, so Count goes from 1 back to 0.
    list.RemoveAllColumns();
    EXPECT_EQ(list.ColumnCount(), 0);
    EXPECT_EQ(list.Count(), 0);

    ReportList basket;
    // SetCheckBoxes is called before any row exists. The check state belongs to each row, starts
    // unchecked and is read and set by row number from 1.
    basket.SetCheckBoxes(true);
    basket.AddColumn("图号", 1500);
    basket.AddRow("k1", "A");
    basket.AddRow("k2", "B");
    EXPECT_FALSE(basket.Checked(1));
    basket.SetChecked(2, true);
    EXPECT_TRUE(basket.Checked(2));
    EXPECT_EQ(basket.topLevelItem(0)->checkState(0), Qt::Unchecked);   // a box is shown on every row
}

// MouseUp carries a button code (left 1, right 2), a shift code (Shift 1, Control 2) and the
// position in twips. ItemClick carries only the row, and only when a row is under the pointer.
TEST(ReportList, MouseEventsCarryRowButtonShiftAndTwips)
{
    ReportList list;
    list.resize(400, 200);
    list.AddColumn("A", 1500);
    list.AddColumn("B", 1500);
    list.AddRow("k1", "one");
    list.AddRow("k2", "two");
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy itemClicks(&list, &ReportList::ItemClick);
    QSignalSpy ups(&list, &ReportList::MouseUp);
    QSignalSpy doubles(&list, &ReportList::DblClick);

    const QPoint onTwo = list.visualItemRect(list.topLevelItem(1)).center();
    // A right click with Shift on row 2 selects it and emits ItemClick(2). MouseUp then reports
    // button 2, shift 1 and x and y as pixels × 15 twips.
    QTest::mouseClick(list.viewport(), Qt::RightButton, Qt::ShiftModifier, onTwo);
    ASSERT_EQ(itemClicks.count(), 1);
    EXPECT_EQ(itemClicks[0][0].toInt(), 2);
    EXPECT_EQ(list.SelectedRow(), 2);
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups[0][0].toInt(), 2);
    EXPECT_EQ(ups[0][1].toInt(), 1);
    EXPECT_FLOAT_EQ(ups[0][2].toFloat(), onTwo.x() * 15.0f);
    EXPECT_FLOAT_EQ(ups[0][3].toFloat(), onTwo.y() * 15.0f);

    // Below the last row: a mouse up, no item click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(10, 180));
    EXPECT_EQ(itemClicks.count(), 1);
    ASSERT_EQ(ups.count(), 2);
    EXPECT_EQ(ups[1][0].toInt(), 1);
    EXPECT_EQ(ups[1][1].toInt(), 2);

    // The press inside the double click on row 2 adds one ItemClick, which is why the total after
    // Select is 2 rather than 1.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, onTwo);
    EXPECT_EQ(doubles.count(), 1);

    // Selecting in code raises nothing.
    list.Select(1);
    EXPECT_EQ(itemClicks.count(), 2);   // only the press of the double click
}

TEST(PictureBox, NaturalSizeInTwipsStretchAndContentDecidedFormat)
{
    TestSupport::ScratchDir dir;
    ASSERT_TRUE(TwoColours(40, 30).save(dir.file("A0123.rs_"), "PNG"));     // the name says nothing
    ASSERT_TRUE(TwoColours(20, 10).save(dir.file("Cover.gif"), "BMP"));
    QFile junk(dir.file("junk.gif"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("GIF89a but not really a picture");
    junk.close();

    QWidget parent;
    parent.resize(400, 400);
    PictureBox box(&parent);
    ASSERT_TRUE(box.LoadPicture(dir.file("A0123.rs_")));
    // Width and Height report twips: the 40 × 30 px picture gives 600 × 450. Without stretching,
    // the widget takes the picture's own pixel size.
    EXPECT_FLOAT_EQ(box.Width(), 600);
    EXPECT_FLOAT_EQ(box.Height(), 450);
    EXPECT_EQ(box.size(), QSize(40, 30));

    // Stretching on: a new picture keeps the control's size; off again: the natural size.
    box.SetStretch(true);
    // Move takes left, top, width and height in twips, so 1200 × 300 becomes 80 × 20 px. The left
    // of 7.5 twips, half a pixel, is kept exactly as set.
    box.Move(7.5f, 15, 1200, 300);
    ASSERT_TRUE(box.LoadPicture(dir.file("Cover.gif")));
    EXPECT_FLOAT_EQ(box.Left(), 7.5f);
    EXPECT_FLOAT_EQ(box.Width(), 1200);
    EXPECT_FLOAT_EQ(box.Height(), 300);
    EXPECT_EQ(box.size(), QSize(80, 20));
    // Turning stretching off resizes the control to the loaded picture's natural size, 20 × 10 px
    // = 300 × 150 twips, and keeps its left.
    box.SetStretch(false);
    EXPECT_FLOAT_EQ(box.Width(), 300);
    EXPECT_FLOAT_EQ(box.Height(), 150);
    EXPECT_FLOAT_EQ(box.Left(), 7.5f);

    // Stretched, the picture is drawn scaled to the control.
    box.SetStretch(true);
    // 1200 × 600 twips is 80 × 40 px, twice the 20 × 10 picture each way. Red at x = 10 and 30 and
    // blue at x = 70 show the picture was scaled across the whole control.
    box.Move(0, 0, 1200, 600);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QImage shown = box.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(80, 40));
    EXPECT_EQ(QColor(shown.pixel(10, 20)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(70, 20)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shown.pixel(30, 35)), QColor(Qt::red));

    // A file that is not a picture, or no file: no picture.
    EXPECT_FALSE(box.LoadPicture(dir.file("junk.gif")));
    EXPECT_FALSE(box.HasPicture());
    ASSERT_TRUE(box.LoadPicture(dir.file("Cover.gif")));
    EXPECT_FALSE(box.LoadPicture(dir.file("missing.gif")));
    EXPECT_FALSE(box.HasPicture());
    // RemovePicture on a box that is already empty still leaves it with no picture.
    box.RemovePicture();
    EXPECT_FALSE(box.HasPicture());
}

TEST(PictureBox, PressAndReleaseCarryButtonShiftAndTwips)
{
    QWidget parent;
    parent.resize(200, 200);
    PictureBox box(&parent);
    // 1500 twips is a 100 px square, so the event points (2,3) and (4,5) fall inside the box.
    box.Move(0, 0, 1500, 1500);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy downs(&box, &PictureBox::MouseDown);
    QSignalSpy ups(&box, &PictureBox::MouseUp);
    // The press reports button 2 (right) and shift 5 (Shift 1 + Alt 4) at 2 × 15 = 30 and 3 × 15 =
    // 45 twips. The release reports button 1, shift 2 (Control) and x = 4 × 15 = 60.
    QTest::mousePress(&box, Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier, QPoint(2, 3));
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::ControlModifier, QPoint(4, 5));
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][0].toInt(), 2);
    EXPECT_EQ(downs[0][1].toInt(), 5);
    EXPECT_FLOAT_EQ(downs[0][2].toFloat(), 30);
    EXPECT_FLOAT_EQ(downs[0][3].toFloat(), 45);
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups[0][0].toInt(), 1);
    EXPECT_EQ(ups[0][1].toInt(), 2);
    EXPECT_FLOAT_EQ(ups[0][2].toFloat(), 60);
}

TEST(PictureArray, LoadCopiesElementZeroInvisiblyUnloadRemovesUBoundFollows)
{
    QWidget parent;
    parent.resize(300, 300);
    // Element 0 is made by the caller and handed to the array, and its stretch, picture, size and
    // hidden state are what each Load copies.
    auto* zero = new PictureBox(&parent);
    zero->SetStretch(true);
    zero->SetPicture(Picture::FromImage(TwoColours(20, 20)));
    zero->Move(0, 0, 300, 300);
    zero->setVisible(false);
    // The array names element 0 "HotImg(0)", and UBound is the highest index currently loaded.
    PictureArray hot("HotImg", zero);
    EXPECT_EQ(zero->objectName(), "HotImg(0)");
    EXPECT_EQ(hot.UBound(), 0);

    // Load(n) creates a PictureBox under element 0's parent, named "HotImg(n)" and hidden, with
    // element 0's picture, stretch and size. Loading an index already in use returns nullptr.
    PictureBox* one = hot.Load(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->objectName(), "HotImg(1)");
    EXPECT_EQ(one->parentWidget(), &parent);
    EXPECT_TRUE(one->isHidden());
    EXPECT_TRUE(one->HasPicture());
    EXPECT_TRUE(one->Stretch());
    EXPECT_FLOAT_EQ(one->Width(), 300);
    EXPECT_FLOAT_EQ(one->Height(), 300);
    EXPECT_EQ(hot.Load(1), nullptr);          // already loaded
    EXPECT_EQ(hot.UBound(), 1);
    ASSERT_NE(hot.Load(2), nullptr);
    // Indexes need not be contiguous: after 2, loading 5 makes UBound 5 while 3 and 4 were never
    // loaded.
    ASSERT_NE(hot.Load(5), nullptr);
    EXPECT_EQ(hot.UBound(), 5);
    EXPECT_EQ(parent.findChild<PictureBox*>("HotImg(5)"), hot[5]);

    // Events name the element.
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // The two-argument Move takes left and top in twips (1500 = 100 px, inside the 300 px parent),
    // and a loaded element stays hidden until shown.
    hot[2]->Move(1500, 1500);
    hot[2]->show();
    // The array passes on an element's MouseDown with the element's index first (2), followed by
    // the button (1 for left).
    QSignalSpy downs(&hot, &PictureArray::MouseDown);
    QTest::mousePress(hot[2], Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][0].toInt(), 2);
    EXPECT_EQ(downs[0][1].toInt(), 1);

    // Unloading the top index drops UBound to the highest index still loaded, 2, skipping 3 and 4,
    // which were never loaded.
    hot.Unload(5);
    EXPECT_EQ(hot.UBound(), 2);
    hot.Unload(0);                             // the design element stays
    EXPECT_EQ(hot[0], zero);
    // Unloading from UBound down to 1 leaves only element 0, so UBound returns to 0.
    for (int i = hot.UBound(); i >= 1; --i) hot.Unload(i);
    EXPECT_EQ(hot.UBound(), 0);
    // Removed elements drop out of the parent's children only after pending events are processed,
    // so both child lookups below depend on Settle running first.
    TestSupport::Settle();
    EXPECT_EQ(parent.findChild<PictureBox*>("HotImg(5)"), nullptr);
    EXPECT_EQ(parent.findChildren<PictureBox*>().size(), 1);
    ASSERT_NE(hot.Load(1), nullptr);           // the index can be loaded again
}

TEST(ScrollArea, ContentSizeInTwipsNeverHidesTheControlsInside)
{
    ScrollArea area;
    area.resize(300, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // Content size is set in twips: 60000 / 15 = 4000 px and 45000 / 15 = 3000 px. The getters
    // return the twip values exactly as set.
    area.SetContentWidth(60000);
    area.SetContentHeight(45000);
    EXPECT_EQ(area.ContentWidth(), 60000);
    EXPECT_EQ(area.ContentHeight(), 45000);
    EXPECT_EQ(area.Content()->size(), QSize(4000, 3000));
    // OuterWidth is the visible viewport width converted to twips.
    EXPECT_FLOAT_EQ(area.OuterWidth(), area.viewport()->width() * 15.0f);

    // A content size of zero, smaller than the viewport, still leaves the content widget at the
    // viewport's size, so controls placed on it are not cut off.
    area.SetContentWidth(0);
    area.SetContentHeight(0);
    EXPECT_EQ(area.Content()->size(), area.viewport()->size());

    area.SetContentHeight(2147483647);        // the largest 32-bit value is kept as set
    EXPECT_EQ(area.ContentHeight(), 2147483647);
}

TEST(KeyedToolbar, PositionsKeysTooltipsPressedAndMenus)
{
    KeyedToolbar bar;
    // Positions count from 1 and include separators: the separator is 1, refesh 2, the keyless
    // button 3 and ViewL 4. Key gives "" for a separator, a keyless button and a position past
    // Count.
    bar.AddSeparator();
    bar.AddButton("refesh", "刷新");
    bar.AddButton("", "");
    bar.AddButton("ViewL", "放大模式");
    // The menu items' texts are what ButtonMenuClick later reports with the button's key.
    bar.SetButtonMenu("ViewL", {"100%", "110%"});
    EXPECT_EQ(bar.Count(), 4);
    EXPECT_EQ(bar.Key(1), "");
    EXPECT_EQ(bar.Key(2), "refesh");
    EXPECT_EQ(bar.Key(4), "ViewL");
    EXPECT_EQ(bar.Key(5), "");
    bar.SetTooltip("refesh", "Refresh");
    EXPECT_EQ(bar.Button("refesh")->toolTip(), "Refresh");
    // Buttons are found only by their exact key, so the correctly spelled "refresh" finds nothing
    // here.
    EXPECT_EQ(bar.Button("refresh"), nullptr);

    QSignalSpy clicks(&bar, &KeyedToolbar::ButtonClick);
    QSignalSpy menuClicks(&bar, &KeyedToolbar::ButtonMenuClick);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QTest::mouseClick(bar.Button("refesh"), Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toString(), "refesh");
    // Triggering the second menu action emits ButtonMenuClick with the key and "110%", and must
    // not also emit ButtonClick, so that count stays 1.
    bar.Button("ViewL")->menu()->actions().at(1)->trigger();
    ASSERT_EQ(menuClicks.count(), 1);
    EXPECT_EQ(menuClicks[0][0].toString(), "ViewL");
    EXPECT_EQ(menuClicks[0][1].toString(), "110%");
    EXPECT_EQ(clicks.count(), 1);

    EXPECT_FALSE(bar.Pressed("ViewL"));
    // The pressed state is set and read by key in code, separately from clicks.
    bar.SetPressed("ViewL", true);
    EXPECT_TRUE(bar.Pressed("ViewL"));
}
