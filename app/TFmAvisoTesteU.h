#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>

#include <functional>
#include <memory>

class QPushButton;

// What plays the presentation movie: a widget of its own inside the presentation window, the movie
// played once, and the movie's own commands ("quit" among them) handed back as they come.
class IReprodutorApresentacao {
public:
    virtual ~IReprodutorApresentacao() = default;
    // The widget the movie plays in, made as a child of Dono.
    virtual QWidget* CriaArea(QWidget* Dono) = 0;
    virtual void Reproduz(const QString& Filme, bool Repete,
                          std::function<void(const QString&)> AoComando) = 0;
};

// Makes the player; without one the presentation is never shown. The program registers none (no
// player exists on this platform); tests register their own.
using TFabricaReprodutor = std::function<std::unique_ptr<IReprodutorApresentacao>()>;
void DefineReprodutorApresentacao(TFabricaReprodutor Fabrica);

// A link-styled panel: blue, bold, underlined, with a hand cursor; a press is a click.
class TPainelLink : public QLabel {
public:
    explicit TPainelLink(QWidget* Dono = nullptr);
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* Evento) override;
};

// The presentation window: the movie over the whole window, a button that closes it, and two link
// panels kept hidden.
class TfmAvisoTeste : public QDialog {
public:
    static constexpr int Largura = 594;
    static constexpr int Altura = 429;
    static constexpr qint32 ContextoAjudaErros = 17000;

    explicit TfmAvisoTeste(std::unique_ptr<IReprodutorApresentacao> Reprodutor, QWidget* Dono = nullptr);
    ~TfmAvisoTeste() override;

    bool TemReprodutor() const { return bool(FReprodutor); }
    // The movie: Velt2007.swf of the program folder, in any case of its name; empty when missing.
    static QString ArquivoFilme();

    void shockwaveAberturaFSCommand(const QString& Comando);
    void btFecharClick();
    void panLinkNovidadesClick();
    void paErrosClick();

    QWidget* shockwaveAbertura;
    QPushButton* btFechar;
    TPainelLink* panLinkNovidades;
    TPainelLink* paErros;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<IReprodutorApresentacao> FReprodutor;
    bool FIniciado = false;
};

// The presentation window while ExibeApresentacao shows it.
extern TfmAvisoTeste* fmAvisoTeste;

// Shows the presentation modally when a player is there and the movie exists; returns once it is
// closed. Anything that fails skips the presentation without a word.
void ExibeApresentacao(const QString& Versao);
