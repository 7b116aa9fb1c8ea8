// The member names of a module, resolved once: a module lists its members as
// rows {member, VocabularyString number, or a fixed word}; the lookup builds
// a map from the upper-case names of the words loaded for the program's
// language on first use (and again after the vocabulary is reloaded), so a
// member call costs one upper-casing and one hash lookup, not a walk over
// every row with a conversion each.
//
//   enum class M { Create, Show, ..., None };
//   const MemberWords<M> kWords({{M::Create, wd::kCreate}, {M::Lock, 0, "БЛОКИРОВАТЬ"}}, M::None);
//   switch (kWords.find(currentMember)) { case M::Create: ... }
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/checker.h"
#include "codepage/cp1251.h"
#include "core/vocabulary.h"

namespace tivar {

template <class Member>
class MemberWords {
public:
    struct Row {
        Member member;
        int word;                     // its VocabularyString, or 0 for a fixed word
        const char* fixed = nullptr;  // the fixed word (UTF-8), the same in both languages
    };

    MemberWords(std::vector<Row> rows, Member none) : rows_(std::move(rows)), none_(none) {
        addFixedMemberWords(rows_);  // the checker knows them as members
    }

    // The member named `name` (any case) in the program's language; `none`
    // when no row has that name. The first row wins when two share a name.
    Member find(std::string_view name) const {
        if (builtFor_ != vocabularyGeneration + 1) build();
        auto it = byName_.find(toUpper(name));
        return it == byName_.end() ? none_ : it->second;
    }

private:
    void build() const {
        byName_.clear();
        for (const Row& r : rows_) {
            std::string w = r.word ? word(r.word) : cp(r.fixed);
            if (!w.empty()) byName_.emplace(toUpper(w), r.member);
        }
        builtFor_ = vocabularyGeneration + 1;  // never 0: 0 means "not built"
    }

    std::vector<Row> rows_;
    Member none_;
    mutable std::unordered_map<std::string, Member> byName_;
    mutable unsigned builtFor_ = 0;
};

}  // namespace tivar
