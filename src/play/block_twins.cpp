// Finding a block's copy by its original.
#include "play/block_twins.h"

#include <algorithm>
#include <functional>

namespace {

// Addresses of separate blocks ordered as std::less orders them, the one total order they have.
bool Before(const Block* a, const Block* b) {
    return std::less<const Block*>()(a, b);
}

}  // namespace

void BlockTwins::Sort() {
    std::sort(pairs.begin(), pairs.end(),
              [](const std::pair<const Block*, Block*>& a,
                 const std::pair<const Block*, Block*>& b) { return Before(a.first, b.first); });
    latest = 0;
}

Block* BlockTwins::Of(const Block* original) {
    if (latest < pairs.size() && pairs[latest].first == original) {
        return pairs[latest].second;
    }
    const auto at = std::lower_bound(pairs.begin(), pairs.end(), original,
                                     [](const std::pair<const Block*, Block*>& pair,
                                        const Block* o) { return Before(pair.first, o); });
    if (at == pairs.end() || at->first != original) {
        return nullptr;
    }
    latest = static_cast<size_t>(at - pairs.begin());
    return at->second;
}
