#include "ProcessoFilho.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

bool TerminaComOPai() {
    const pid_t Pai = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the request was made, and the child then belongs to another.
    return getppid() == Pai;
}
