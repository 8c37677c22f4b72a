/*
 * Wraps one read of the search index for a single search. The constructor opens the index, starts
 * a read, copies its entries and builds a query only when a number or name was given. Fresh and
 * AllFresh compare entries with the catalogue files' current state, and Hits runs the query for
 * one entry. Any DataError calls Drop, after which every method answers as if there were no index.
 */
#include "search/IndexedSearch.h"
#include "catalogue/CatalogueFiles.h"
#include "data/DataAccess.h"

#include <QVector>

IndexedSearch::IndexedSearch(const SearchIndex::Terms& terms)
{
    index_ = SearchIndex::Index::OpenForReading();
    if (!index_) return;
    try {
        index_->BeginRead();
        entries_ = index_->Entries();
        if (!terms.number.isEmpty() || !terms.name.isEmpty()) query_ = std::make_unique<SearchIndex::Query>(*index_, terms);
    } catch (const DataError&) {
        Drop();
    }
}

IndexedSearch::~IndexedSearch() { Drop(); }

// The query was built on *index_, so it is released before the read ends and the index goes. With
// index_ null and entries_ empty, later calls leave every catalogue to its file.
void IndexedSearch::Drop()
{
    query_.reset();
    if (index_) index_->EndRead();
    index_.reset();
    entries_.clear();
}

std::optional<SearchIndex::Entry> IndexedSearch::Fresh(const QString& folder, const SearchIndex::FileState& state) const
{
    const auto it = entries_.constFind(folder);
    if (it == entries_.constEnd() || !it->FreshFor(folder + CatalogueFiles::Database, state)) return std::nullopt;
    return *it;
}

std::optional<SearchIndex::Entry> IndexedSearch::Fresh(const QString& folder) const
{
    // With no entries, the file's state is never read.
    if (entries_.isEmpty()) return std::nullopt;
    return Fresh(folder, SearchIndex::StateOf(folder + CatalogueFiles::Database));
}

bool IndexedSearch::Hits(const SearchIndex::Entry& entry, int limit,
                         const std::function<bool(const SearchIndex::Hit&)>& add)
{
    if (!query_) return false;
    // Collected first: a failure half-way must not leave hits that the search of the file lists again.
    QVector<SearchIndex::Hit> hits;
    try {
        query_->Hits(entry, [&](const SearchIndex::Hit& hit) {
            hits << hit;
            return hits.size() < limit;
        });
    } catch (const DataError&) {
        Drop();
        return false;
    }
    for (const SearchIndex::Hit& hit : hits)
        if (!add(hit)) break;
    return true;
}

bool IndexedSearch::AllFresh(const QStringList& folders) const
{
    if (!index_) return false;
    for (const QString& folder : folders) {
        // A folder without the file is answered at once by the search of the files: nothing.
        const SearchIndex::FileState state = SearchIndex::StateOf(folder + CatalogueFiles::Database);
        if (state.isFile && !Fresh(folder, state)) return false;
    }
    return true;
}
