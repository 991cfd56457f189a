#pragma once
// What a test of the page asks the running game (the page build only; elsewhere nothing): where
// the wheel's tiles and a few buttons are on the page, the level's words and the save, through
// Module.ccall('qv_probe', 'string', ['string'], [what]).
namespace eng {
class Application;
}

void StartPageProbe(eng::Application& app);
