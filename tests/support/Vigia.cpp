/*
 * Runs the deadline in a second thread, which ends the whole process unless the destructor signals
 * it first.
 */
#include "Vigia.h"

#include <cstdio>
#include <cstdlib>

TVigia::TVigia(std::string Caso, std::chrono::seconds Prazo) : FCaso(std::move(Caso)) {
    FLinha = std::thread([this, Prazo] {
        std::unique_lock<std::mutex> Trava(FTrava);
        // The predicate covers a case that ends before this thread starts waiting.
        if (FFim.wait_for(Trava, Prazo, [this] { return FTerminou; }))
            return;
        std::fprintf(stderr, "FALHA: não terminou no prazo: %s\n", FCaso.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    });
}

TVigia::~TVigia() {
    {
        std::lock_guard<std::mutex> Trava(FTrava);
        FTerminou = true;
    }
    FFim.notify_all();
    FLinha.join();
}
