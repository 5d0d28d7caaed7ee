#include <algorithm>

#include "assets/table.h"

namespace kelu::assets {

const Asset* find(std::string_view key) {
  const auto assets = table();
  const auto it =
      std::lower_bound(assets.begin(), assets.end(), key,
                       [](const Asset& asset, std::string_view k) { return asset.key < k; });
  return it != assets.end() && it->key == key ? &*it : nullptr;
}

}  // namespace kelu::assets
