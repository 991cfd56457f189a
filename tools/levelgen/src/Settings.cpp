/*
 * Fetches one text value from a JSON settings file and returns it only once its type, length and
 * characters pass; otherwise it returns nothing, with the path and reason in `error`.
 */
#include "Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace levelgen {

std::optional<std::string> ReadCipherKey(const std::string& settingsPath, std::string& error) {
    std::ifstream in(settingsPath, std::ios::binary);
    if (!in) {
        error = settingsPath + ": cannot open";
        return std::nullopt;
    }
    // The false argument turns off exceptions, so malformed text comes back as a discarded value
    // for the next test to catch.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = settingsPath + ": not a JSON object";
        return std::nullopt;
    }
    auto it = doc.find("level_cipher_key");
    if (it == doc.end() || !it->is_string()) {
        error = settingsPath + ": no \"level_cipher_key\" text";
        return std::nullopt;
    }
    std::string key = it->get<std::string>();
    if (key.size() != 25 ||
        !std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        error = settingsPath + ": \"level_cipher_key\" is not 25 ASCII characters";
        return std::nullopt;
    }
    return key;
}

}  // namespace levelgen
