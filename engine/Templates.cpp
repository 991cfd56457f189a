/*
 * Keeps builder functions in one process-wide map by name; registering, finding and listing all go
 * through Registry.
 */
#include "engine/Templates.h"

#include <map>

namespace eng {
namespace {
std::map<std::string, Templates::Builder, std::less<>>& Registry() {
  // Created on first call, so registrars running during static initialisation find it ready.
  static std::map<std::string, Templates::Builder, std::less<>> r;
  return r;
}
}  // namespace

void Templates::Register(std::string name, Builder builder) { Registry()[std::move(name)] = std::move(builder); }

const Templates::Builder* Templates::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : &it->second;
}

std::vector<std::string> Templates::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Registry()) out.push_back(k);
  return out;
}

}  // namespace eng
