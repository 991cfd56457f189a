#pragma once
// Object templates: named builder functions, the code form of what a scene editor would hold.
// Content files register theirs at static-initialisation time with QV_TEMPLATE.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;

class Templates {
 public:
  using Builder = std::function<void(Object& root)>;
  // Registering a name twice replaces the builder (tests use this for fixtures).
  static void Register(std::string name, Builder builder);
  static const Builder* Find(std::string_view name);
  static bool Has(std::string_view name) { return Find(name) != nullptr; }
  static std::vector<std::string> Names();
};

namespace detail {
struct TemplateRegistrar {
  TemplateRegistrar(const char* name, Templates::Builder b) { Templates::Register(name, std::move(b)); }
};
}  // namespace detail

}  // namespace eng

#define QV_TEMPLATE_CAT2(a, b) a##b
#define QV_TEMPLATE_CAT(a, b) QV_TEMPLATE_CAT2(a, b)
// QV_TEMPLATE("Cell", [](eng::Object& root) { ... });
#define QV_TEMPLATE(name, ...) \
  static ::eng::detail::TemplateRegistrar QV_TEMPLATE_CAT(qv_template_, __COUNTER__)(name, __VA_ARGS__)
