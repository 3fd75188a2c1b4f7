#pragma once

#include <QtGlobal>

// The benchmarks show their windows offscreen unless a platform is given; call before the
// application is made.
inline void UsaTelaInvisivel() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
