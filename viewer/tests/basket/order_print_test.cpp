// The basket as an order document, from the basket window's buttons, read back from the PDF.
#include "BasketTest.h"
#include "PdfTools.h"
#include "basket/OrderPrint.h"
#include "basket/frmOrder.h"
#include "common/Forms.h"
#include "common/TextRules.h"

#include <QFile>
#include <QPrinterInfo>
#include <QPushButton>

namespace {

// Tests the basket's order document, made from frmOrder's buttons and checked by reading the text
// back out of the resulting PDF. Each test writes the basket lines with Write(Lines()) and fetches
// the window through Forms::get. It then pushes answers onto Dialogs::Script in the order the
// dialogs will ask for them, and clicks a button. TearDown unloads the order window and settles
// pending events before the base teardown runs, and the PDFs are written into the scratch
// directory out.
class OrderPrintTest : public BasketTest {
protected:
    void TearDown() override
    {
        Forms::unload<frmOrder>();
        TestSupport::Settle();
        BasketTest::TearDown();
    }
    TestSupport::ScratchDir out;
};

// Three priced lines, one without a price and one whose price is blank text.
QVector<Fixtures::BasketLine> Lines()
{
    // The priced lines sum to 4 x 12.5 + 3 x 1.5 + 10 x 0.6 = 60.50, and the weights of all five
    // lines sum to 0.4 + 0.5 + 0.03 + 0.2 + 2 = 3.13. The absent price and the blank-text price
    // make the two unpriced lines.
    return {
        {"E100", "1", "6D125-11", "螺栓 BOLT", 4, "个", 12.5, 0.1},
        {"E100", "2", "6D125-12", "垫片 GASKET", 2, "个", {}, 0.25},
        {"F200", "7", "07000-12035", "O形圈 O-RING", 3, "件", 1.5, 0.01},
        {"F200", "8", "01580-11210", "螺母 NUT", 10, {}, 0.6, 0.02},
        {"G300", "3", "X-9", "盖 COVER", 1, {}, QStringLiteral(" "), 2},
    };
}

} // namespace

TEST_F(OrderPrintTest, OrderPdfHoldsEveryLineAndTheTotalsInBothLanguages)
{
    struct Case { const char* language; QStringList expected; };
    // Language "0" expects the Chinese texts and "1" the English ones. Both expect the same totals
    // and the same count of two unpriced lines.
    const Case cases[] = {
        {"0", {"订货单", "金额合计：60.50", "重量合计：3.13", "没有价格的行：2", "螺栓 BOLT", "没有价格的行：2 行"}},
        {"1", {"Parts Order", "Total amount: 60.50", "Total weight: 3.13", "Lines without a price: 2", "Page 1 of 1"}},
    };
    Write(Lines());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The flag is set before Forms::get, and the window is unloaded at the end of each pass.
        // That way each language gets a window created while its own flag is in force.
        ModExplor::LanguageFlag = QString::fromLatin1(c.language);
        frmOrder* w = Forms::get<frmOrder>();
        const QString pdf = out.file(QStringLiteral("order-%1.pdf").arg(QLatin1String(c.language)));
        Dialogs::Script::Clear();
        // This path is the answer to the save dialog that cmdPdf opens.
        Dialogs::Script::Push(pdf);
        w->cmdPdf->click();
        ASSERT_TRUE(QFile::exists(pdf));
        PdfTools::Keep(pdf);
        const QString text = PdfTools::Text(pdf);
        for (const QString& e : c.expected) EXPECT_TRUE(text.contains(e)) << e.toStdString();
        // Every line must appear by part and drawing, the unpriced ones included.
        for (const Fixtures::BasketLine& line : Lines()) {
            EXPECT_TRUE(text.contains(line.part)) << line.part.toStdString();
            EXPECT_TRUE(text.contains(line.drawing));
        }
        EXPECT_TRUE(text.contains("50.00"));   // 4 x 12.50
        EXPECT_TRUE(text.contains("0.40"));    // 4 x 0.1 kg
        EXPECT_FALSE(PdfTools::Render(pdf, 1).isNull());
        // The window is unloaded here so that the next language does not reuse this one.
        Forms::unload<frmOrder>();
        TestSupport::Settle();
    }
}

TEST_F(OrderPrintTest, UnpricedMeansNoPositivePrice)
{
    struct Case { QVariant price; bool unpriced; };
    // Absent, empty, non-numeric and zero prices all count as unpriced. A positive number counts
    // as priced, whether it is stored as a number or as numeric text.
    const Case cases[] = {{QVariant(), true}, {QStringLiteral(""), true}, {QStringLiteral("n/a"), true},
                          {0.0, true},        {12.5, false},           {QStringLiteral("3.5"), false}};
    for (const Case& c : cases) EXPECT_EQ(OrderPrint::Unpriced(c.price), c.unpriced) << c.price.toString().toStdString();
}

TEST_F(OrderPrintTest, PrintOrderWithoutPrinterOffersPdf)
{
    // The offer to write a PDF only comes when no printer exists, so the test cannot run on a
    // machine that has one.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is set up here";
    Write(Lines());
    frmOrder* w = Forms::get<frmOrder>();
    const QString pdf = out.file("order.pdf");
    // Answers are consumed in the order asked: Yes to the PDF offer, then the file path for the
    // save dialog.
    Dialogs::Script::Push(Dialogs::Yes);
    Dialogs::Script::Push(pdf);
    w->cmdPrint->click();
    // Exactly two dialogs are shown, and the save dialog's suggested start path begins with the
    // order title.
    ASSERT_EQ(Dialogs::Script::Record().size(), 2);
    EXPECT_TRUE(Dialogs::Script::Record().last().startPath.startsWith(QStringLiteral("订货单")));
    // X-9 is the line whose price is blank text, so finding it shows that unpriced lines are
    // printed as well.
    EXPECT_TRUE(PdfTools::Text(pdf).contains("X-9"));
}
