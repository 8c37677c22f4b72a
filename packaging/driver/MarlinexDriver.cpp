// A Qt input plugin that plays a user of an installed Marlinex, for the installation checks: loaded into the
// unchanged program through Qt's own plugin variables (QT_PLUGIN_PATH, QT_QPA_GENERIC_PLUGINS=marlinexdriver),
// it clicks past the splash, opens the first catalogue that has a drawing with parts, opens that drawing (its
// picture must show) and double-clicks a priced part into the basket, as a person would with the mouse. Then it
// opens the help, which must show the installed help page. The checks run the Chinese interface, whose Qt texts
// (standard buttons, file and print dialogs) must be Chinese: Qt's translations found where the system keeps
// them. The program then exits with 0; with 1 and the reason on standard error when a step does not come within
// the time limit, a message box appears or a check fails.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {

QWidget* Window(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

void Click(QTreeWidget* tree, QTreeWidgetItem* item, bool twice = false)
{
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

QList<QTreeWidgetItem*> Items(QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> items;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        items << item;
        item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
    return items;
}

class Driver : public QObject {
public:
    Driver()
    {
        clock_.start();
        connect(&timer_, &QTimer::timeout, this, &Driver::Step);
        timer_.start(250);
    }

private:
    void Fail(const QString& why)
    {
        timer_.stop();
        std::fprintf(stderr, "marlinex-driver: %s\n", qPrintable(why));
        std::fflush(stderr);
        QApplication::exit(1);
    }

    void Step()
    {
        if (clock_.elapsed() > 90000) return Fail(QStringLiteral("gave up waiting to ") + waitingFor_);
        // Checked even while a step runs: a message box holds that step in its own event loop.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            QString text = modal->windowTitle();
            for (QLabel* label : modal->findChildren<QLabel*>()) text += QStringLiteral(" | ") + label->text();
            return Fail(QStringLiteral("a message box appeared: ") + text);
        }
        // One step at a time, each from a timer of its own: the program lets events run inside its handlers,
        // and a timer does not fire again while its own slot runs.
        if (busy_) return;
        busy_ = true;
        QTimer::singleShot(0, this, [this] {
            Act();
            busy_ = false;
        });
    }

    void Act()
    {
        if (QWidget* splash = Window("frmFlash")) {
            waitingFor_ = QStringLiteral("leave the splash");
            QTest::mouseClick(splash, Qt::LeftButton);
            return;
        }
        QWidget* main = Window("frmExplore");
        if (!main) {
            waitingFor_ = QStringLiteral("see the main window");
            return;
        }
        auto* books = main->findChild<QTreeWidget*>(QStringLiteral("TVbooks"));
        auto* book = main->findChild<QTreeWidget*>(QStringLiteral("TVbook"));
        auto* parts = main->findChild<QTreeWidget*>(QStringLiteral("LVpart"));
        if (!books || !book || !parts) return Fail(QStringLiteral("the main window lacks its trees or part list"));

        if (ordered_) return CheckHelp(main);
        // A priced part on show: order it. Unpriced parts cannot be ordered.
        for (int row = 0; row < parts->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = parts->topLevelItem(row);
            if (item->text(5).trimmed().isEmpty()) continue;
            // The drawing's picture was decoded when the page opened; a notice over it says why it was not.
            auto* notice = main->findChild<QLabel*>(QStringLiteral("lbPictureNotice"));
            if (notice && notice->isVisible())
                return Fail(QStringLiteral("the drawing is not shown: ") + notice->text());
            Click(parts, item, true);
            std::printf("marlinex-driver: ordered part %s from drawing \"%s\"\n", qPrintable(item->text(1)),
                        qPrintable(book->currentItem() ? book->currentItem()->text(0) : QString()));
            std::fflush(stdout);
            ordered_ = true;
            return;
        }
        // The next node of the open catalogue, then the next catalogue.
        const QList<QTreeWidgetItem*> pages = Items(book);
        if (nextPage_ < pages.size()) {
            waitingFor_ = QStringLiteral("open a drawing with priced parts");
            Click(book, pages[nextPage_++]);
            return;
        }
        const QList<QTreeWidgetItem*> catalogues = Items(books);
        if (nextCatalogue_ < catalogues.size()) {
            waitingFor_ = QStringLiteral("open a catalogue");
            nextPage_ = 0;
            Click(books, catalogues[nextCatalogue_++]);
            return;
        }
        waitingFor_ = QStringLiteral("find a catalogue in the library tree");
        if (!catalogues.isEmpty()) nextCatalogue_ = 0;
    }

    // The help menu's page, in a window of the program's own (the check's desktop has no office program for the
    // help document); its title comes from the installed page.
    void CheckHelp(QWidget* main)
    {
        QWidget* help = Window("frmHelp");
        if (!help) {
            waitingFor_ = QStringLiteral("show the help");
            if (!helpAsked_) {
                helpAsked_ = true;
                auto* action = main->findChild<QAction*>(QStringLiteral("mnuHelp_Con"));
                if (!action) return Fail(QStringLiteral("the main window lacks its help menu item"));
                action->trigger();
            }
            return;
        }
        auto* page = help->findChild<QTextBrowser*>(QStringLiteral("txtHelp"));
        const QString title = page ? page->document()->metaInformation(QTextDocument::DocumentTitle) : QString();
        if (title.isEmpty())
            return Fail(QStringLiteral("the help shows no help page: ") +
                        (page ? page->toPlainText().left(200) : QString()));
        std::printf("marlinex-driver: help page \"%s\"\n", qPrintable(title));
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        if (cancel == QLatin1String("Cancel")) return Fail(QStringLiteral("Qt's own texts are not translated"));
        std::printf("marlinex-driver: Qt's \"Cancel\" reads \"%s\"\n", qPrintable(cancel));
        std::fflush(stdout);
        timer_.stop();
        help->close();
        main->close();   // the program ends with its main window
        QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
    }

    QTimer timer_;
    QElapsedTimer clock_;
    QString waitingFor_ = QStringLiteral("start");
    int nextCatalogue_ = 0;
    int nextPage_ = 0;
    bool busy_ = false;
    bool ordered_ = false;
    bool helpAsked_ = false;
};

} // namespace

class MarlinexDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver.json")
public:
    // The application keeps the object and deletes it at its end.
    QObject* create(const QString& key, const QString&) override
    {
        return key.compare(QLatin1String("marlinexdriver"), Qt::CaseInsensitive) == 0 ? new Driver : nullptr;
    }
};

#include "MarlinexDriver.moc"
