#pragma once

#include "Esperas.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Guards work that must end: when it has not ended by the deadline (by default the ceiling of every
// wait), the test program fails at once with the name of the case (an open blocked on a FIFO cannot
// be given up from inside). The wait is on a condition, so a case that ends on time costs nothing.
class TVigia {
public:
    explicit TVigia(std::string Caso, std::chrono::seconds Prazo = PrazoEspera);
    ~TVigia();
    TVigia(const TVigia&) = delete;
    TVigia& operator=(const TVigia&) = delete;

private:
    std::string FCaso;
    std::mutex FTrava;
    std::condition_variable FFim;
    bool FTerminou = false;
    std::thread FLinha;
};
