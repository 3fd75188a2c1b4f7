#pragma once

#include <QString>

// The roots of the fund identifiers written by the current generation run (at most 120 characters),
// passed from the fund records to the file header, which empties it.
QString& RaizesFundos();
