// The search index's part in one search: the catalogues it knows as they are on disk now are answered from
// it; every other catalogue (new, changed, not yet read, or one the index cannot answer for) is left to the
// search of its own file. Any failure of the index leaves the rest of the search to the files.
#pragma once

#include "data/SearchIndex.h"

#include <functional>
#include <memory>
#include <optional>

class IndexedSearch {
public:
    // Opens the index for this search; without a usable index every catalogue is left to its file.
    explicit IndexedSearch(const SearchIndex::Terms& terms);
    ~IndexedSearch();
    IndexedSearch(const IndexedSearch&) = delete;
    IndexedSearch& operator=(const IndexedSearch&) = delete;

    // The entry of the catalogue of folder (ending in "/") when the index answers for the file the search
    // reads, folder + "book.sd", as it is now.
    std::optional<SearchIndex::Entry> Fresh(const QString& folder) const;

    // Hands the entry's hits, at most limit of them, to add until add returns false. False when the index
    // failed, before any hit was handed over: the caller then searches the file, and the index is left
    // alone for the rest of the search.
    bool Hits(const SearchIndex::Entry& entry, int limit, const std::function<bool(const SearchIndex::Hit&)>& add);

    // Whether the index answers for every catalogue file among the folders, as they are now.
    bool AllFresh(const QStringList& folders) const;

private:
    std::optional<SearchIndex::Entry> Fresh(const QString& folder, const SearchIndex::FileState& state) const;
    void Drop();
    std::unique_ptr<SearchIndex::Index> index_;
    std::unique_ptr<SearchIndex::Query> query_;
    QHash<QString, SearchIndex::Entry> entries_;
};
