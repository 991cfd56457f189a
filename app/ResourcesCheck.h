#pragma once
// Before the game opens: is the resources folder there, with what every screen needs?
#include <filesystem>
#include <optional>
#include <string>

// The folder the game would read (the given one, else the default lookup), checked for the files
// without which it cannot show a screen; a message for the player when it falls short.
std::optional<std::string> MissingResources(const std::filesystem::path& given);
