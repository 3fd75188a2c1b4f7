#pragma once

// Inside the database layer only: exact decimal arithmetic, dates in the engine's counting and
// the errors the layer raises itself.

#include "ErroBancoFb.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

namespace ConversaoFb {

// The engine's own texts and codes for the same faults, so that callers see one kind of message.
EBancoFb ErroConversao(const QString& Texto);
EBancoFb ErroEstouro();
EBancoFb ErroTruncamento();
// Misuse of the layer in a state that does not allow it (no statement, a closed query...).
EBancoFb ErroUso(const QString& Mensagem);

// "123", "-1234.5600", "1234,56": an integer and its scale. False for anything else.
bool LeDecimal(QStringView Texto, qint64& Valor, int& Escala);
// From one scale to another, rounding half away from zero. False on overflow.
bool Reescala(qint64 Valor, int De, int Para, qint64& Resultado);
// The exact text, with '.' as the decimal separator ("-12.3400" for (-123400, -4)).
QString TextoDecimal(qint64 Valor, int Escala);

// Days since 17 November 1858 and ten-thousandths of a second since midnight.
int DiasDaData(const QDate& Data);
QDate DataDosDias(int Dias);
unsigned FracoesDaHora(const QTime& Hora);
QTime HoraDasFracoes(unsigned Fracoes);

} // namespace ConversaoFb
