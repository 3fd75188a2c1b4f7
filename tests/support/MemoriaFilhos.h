#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

// Watches this test program's descendants while it lives, from a thread of its own: the most
// address space any of them reached (the kernel's own high-water mark), and a guard for code that
// does not bound its children: one past Teto is killed at once and counted, so that such a fault
// fails its test instead of eating the machine.
class TMemoriaFilhos {
public:
    explicit TMemoriaFilhos(qint64 Teto = qint64(3) << 30);
    ~TMemoriaFilhos();
    TMemoriaFilhos(const TMemoriaFilhos&) = delete;
    TMemoriaFilhos& operator=(const TMemoriaFilhos&) = delete;

    // The largest of the descendants seen, in bytes.
    qint64 Pico() const { return FPico; }
    // Killed for passing Teto.
    int Mortos() const { return FMortos; }
    // A descendant alive now (looked at once more, not from the thread's last look).
    static bool HaDescendentes();

private:
    void Vigia();

    const qint64 FTeto;
    std::atomic<qint64> FPico{0};
    std::atomic<int> FMortos{0};
    std::atomic<bool> FFim{false};
    std::thread FLinha;
};
