// What a price import did, and the message that tells the user: whether anything was imported (and if not,
// why), the catalogues updated, the part rows that got a new price, the part numbers found in no catalogue
// (the first few named), and what was skipped or failed, with causes in the interface's language.
#pragma once

#include "import/PriceImport.h"

#include <QStringList>
#include <QVector>

struct ImportOutcome {
    PriceList list;
    int rowsInSheet = 0;
    int catalogues = 0;          // catalogue folders: folders with a catalogue database
    int updated = 0;
    int failed = 0;
    int notVisited = 0;
    bool stopped = false;
    QString dataFolder;
    QStringList failures;        // "folder: cause"
    QStringList upgraded;        // where the originals of the Jet catalogues upgraded by this import are kept
    QVector<int> rowsPriced;     // per update of the list: part rows given its price, in all catalogues updated

    // Adds what one updated catalogue did (its rows per update).
    void AddCatalogue(const QVector<int>& rows);
    int PartRowsPriced() const;
    // The part numbers of the list that no updated catalogue holds, each once, in list order.
    QStringList PartsNotFound() const;
};

namespace ImportReport {

// How many names a list in the message shows before "...".
constexpr int kNamed = 5;

QString Message(const ImportOutcome& outcome, bool english);

} // namespace ImportReport
