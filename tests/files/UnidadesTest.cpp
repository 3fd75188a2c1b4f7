/*
 * Checks how file systems are classified, how drives get their letters and how a folder is matched
 * to its drive. The classification cases use fixed strings, while the listing test depends on the
 * home folder of the machine running it. The matching test overrides the list, so its paths need
 * not exist.
 */
#include "Unidades.h"

#include "Pastas.h"

#include <QDir>

#include <set>

#include <gtest/gtest.h>

TEST(TUnidades, TipoPeloSistemaEPeloDispositivo) {
    struct {
        const char* Sistema;
        const char* Dispositivo;
        TTipoUnidade Tipo;
    } const Casos[] = {
        {"iso9660", "/dev/sr0", TTipoUnidade::Cd},    {"udf", "/dev/sr0", TTipoUnidade::Cd},
        {"vfat", "/dev/fd0", TTipoUnidade::Disquete}, {"vfat", "/dev/sdb1", TTipoUnidade::Fixa},
        {"ext4", "/dev/sda1", TTipoUnidade::Fixa},
    };
    for (const auto& c : Casos)
        EXPECT_EQ(TUnidades::TipoDoVolume(c.Sistema, c.Dispositivo), c.Tipo)
            << c.Sistema << " " << c.Dispositivo;
    for (const char* s : {"proc", "sysfs", "tmpfs", "nfs", "cifs", "fuse.sshfs", "overlay"})
        EXPECT_TRUE(TUnidades::SistemaIgnorado(s)) << s;
    for (const char* s : {"ext4", "vfat", "xfs", "iso9660"})
        EXPECT_FALSE(TUnidades::SistemaIgnorado(s)) << s;
}

TEST(TUnidades, CEhACasaEAsLetrasSaoUnicas) {
    const QList<TUnidade> Lista = TUnidades().Lista();
    // Stops the test here on an empty list, since Lista[0] below would be out of range.
    ASSERT_FALSE(Lista.isEmpty());
    EXPECT_EQ(Lista[0].Letra, u'C');
    EXPECT_EQ(Lista[0].Raiz, RetiraBarraFinal(QDir::homePath()));
    std::set<char16_t> Letras;
    // insert() reports false in second when the letter is already in the set, so a repeated letter
    // fails and names its root.
    for (const TUnidade& u : Lista)
        EXPECT_TRUE(Letras.insert(u.Letra.unicode()).second) << u.Raiz.toStdString();
    // Lookup must ignore case: the list holds u'C'.
    EXPECT_TRUE(TUnidades().Unidade(u'c').has_value());
    EXPECT_GT(TUnidades().EspacoLivre(QDir::homePath()), 0);
}

// A folder lies on the drive whose root holds it most closely, never on one whose root only begins
// with the same letters.
TEST(TUnidades, UnidadeDaPastaPelaRaizMaisProxima) {
    class TLista : public TUnidades {
    public:
        QList<TUnidade> Lista() const override {
            return {{u'C', QStringLiteral("/home/ana"), TTipoUnidade::Fixa, false},
                    {u'D', QStringLiteral("/home/ana/pendrive"), TTipoUnidade::Fixa, false},
                    {u'E', QStringLiteral("/mnt/dados"), TTipoUnidade::Fixa, false}};
        }
    } Unidades;
    // /home/ana/pendrive/x lies under both C and D, and the longer root D wins;
    // /home/ana/pendrive2 falls back to C.
    const struct {
        const char* Pasta;
        char16_t Letra; // 0: none
    } Casos[] = {
        {"/home/ana/Velt/DADOS", u'C'},
        {"/home/ana/pendrive/x", u'D'},
        {"/home/ana/pendrive", u'D'},
        {"/home/ana/pendrive2", u'C'},
        {"/home/ana/", u'C'},
        {"/mnt/dadosantigos", 0},
        {"/tmp", 0},
    };
    for (const auto& c : Casos) {
        const std::optional<TUnidade> u = Unidades.UnidadeDaPasta(QString::fromLatin1(c.Pasta));
        // A folder on no drive becomes 0, matching the table's marker.
        EXPECT_EQ(u ? u->Letra.unicode() : char16_t(0), c.Letra) << c.Pasta;
    }
}
