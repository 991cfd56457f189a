# The probes of includes made from board/Probe.cpp, as "name|include": the "fine_" ones must build,
# every other must be stopped by the include check.
set(QV_RELATIVE_PROBES
    "fine_beside|Beside.h"
    "up_to_a_higher_layer|../flow/LoadingCounter.h"
    "up_to_a_lower_layer|../engine/Log.h"
    "up_and_back|../board/Beside.h"
    "absolute|${QV_SOURCE}/engine/Log.h")
