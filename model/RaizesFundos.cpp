/*
 * Holds one text shared by all callers, created empty at the first call.
 */
#include "RaizesFundos.h"

QString& RaizesFundos() {
    static QString Raizes;
    return Raizes;
}
