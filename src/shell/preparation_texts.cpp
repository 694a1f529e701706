#include "shell/preparation_texts.h"

#include <array>

namespace velmora {
namespace {

using Texts = std::array<std::string_view, kLanguageCount>;

// In the order of PreparationText; languages in their number order:
// English, Russian, French, Lithuanian, Portuguese.
constexpr std::array<Texts, 19> kTexts = {{
    {"Endgame databases", "Базы окончаний", "Bases de finales", "Baigmių bazės", "Bases de finais"},
    {"Velmora has no endgame databases yet. With them it plays every ending of up to five pieces without a "
     "mistake and knows at once whether such a position is won, lost or drawn. It can compute them now for the "
     "normal and the give-away game; you can play meanwhile, without them until they are ready.",
     "У Velmora ещё нет баз окончаний. С ними она безошибочно играет все окончания до пяти фигур и сразу знает, "
     "выиграна, проиграна или ничейна такая позиция. Их можно рассчитать сейчас для обычной игры и для поддавков; "
     "играть можно и во время расчёта, но без баз, пока они не готовы.",
     "Velmora n'a pas encore de bases de finales. Avec elles, elle joue sans faute toutes les finales jusqu'à cinq "
     "pièces et sait aussitôt si une telle position est gagnée, perdue ou nulle. Elle peut les calculer maintenant "
     "pour le jeu normal et pour qui perd gagne ; vous pouvez jouer pendant ce temps, sans elles jusqu'à ce "
     "qu'elles soient prêtes.",
     "Velmora dar neturi baigmių bazių. Su jomis ji be klaidų žaidžia visas iki penkių figūrų baigmes ir iš karto "
     "žino, ar tokia pozicija laimėta, pralaimėta ar lygi. Ji gali jas apskaičiuoti dabar įprastam ir "
     "atvirkštiniam žaidimui; tuo metu galite žaisti, tik be bazių, kol jos bus paruoštos.",
     "O Velmora ainda não tem bases de finais. Com elas joga sem erro todos os finais de até cinco peças e sabe "
     "na hora se uma posição assim está ganha, perdida ou empatada. Pode calculá-las agora para o jogo normal e "
     "para o jogo de perde-ganha; você pode jogar enquanto isso, sem elas até ficarem prontas."},
    {"Six-piece databases make the engine perfect in the endings of six pieces as well. The computation is long "
     "and needs much memory; you can play meanwhile.",
     "Базы шести фигур делают игру безошибочной и в окончаниях с шестью фигурами. Расчёт долгий и требует много "
     "памяти; играть во время расчёта можно.",
     "Les bases à six pièces rendent le moteur parfait aussi dans les finales de six pièces. Le calcul est long et "
     "demande beaucoup de mémoire ; vous pouvez jouer pendant ce temps.",
     "Šešių figūrų bazės padaro variklį tobulą ir šešių figūrų baigmėse. Skaičiavimas ilgas ir reikalauja daug "
     "atminties; tuo metu galite žaisti.",
     "As bases de seis peças tornam o motor perfeito também nos finais de seis peças. O cálculo é longo e precisa "
     "de muita memória; você pode jogar enquanto isso."},
    {"Size of the files: ", "Размер файлов: ", "Taille des fichiers : ", "Failų dydis: ", "Tamanho dos arquivos: "},
    {"Time: ", "Время: ", "Durée : ", "Laikas: ", "Tempo: "},
    {"about ", "около ", "environ ", "apie ", "cerca de "},
    {"min", "мин", "min", "min.", "min"},
    {"h", "ч", "h", "val.", "h"},
    {"Compute", "Рассчитать", "Calculer", "Skaičiuoti", "Calcular"},
    {"Stop", "Стоп", "Arrêter", "Stabdyti", "Parar"},
    {"Close", "Закрыть", "Fermer", "Uždaryti", "Fechar"},
    {"Computing", "Расчёт", "Calcul", "Skaičiuojama", "Calculando"},
    {"normal game", "обычная игра", "jeu normal", "įprastas žaidimas", "jogo normal"},
    {"give-away game", "поддавки", "qui perd gagne", "atvirkštinis žaidimas", "perde-ganha"},
    {"The endgame databases are ready and in use.", "Базы окончаний готовы и используются.",
     "Les bases de finales sont prêtes et utilisées.", "Baigmių bazės paruoštos ir naudojamos.",
     "As bases de finais estão prontas e em uso."},
    {"Stopped. No incomplete file was kept.", "Остановлено. Незаконченные файлы не сохранены.",
     "Arrêté. Aucun fichier incomplet n'a été gardé.", "Sustabdyta. Nebaigti failai neišsaugoti.",
     "Parado. Nenhum arquivo incompleto foi mantido."},
    {"The computation failed: ", "Расчёт не удался: ", "Le calcul a échoué : ", "Skaičiavimas nepavyko: ",
     "O cálculo falhou: "},
    {"Compute endgame &databases...", "Рассчитать &базы окончаний...", "Calculer les &bases de finales...",
     "Skaičiuoti baigmių &bazes...", "Calcular &bases de finais..."},
    {"Program folder: ", "Папка программы: ", "Dossier du programme : ", "Programos aplankas: ",
     "Pasta do programa: "},
}};

}  // namespace

std::string_view preparation_text(PreparationText text, Language language) {
  const int index = static_cast<int>(language) - 1;
  const Texts& texts = kTexts[static_cast<std::size_t>(text)];
  return index >= 0 && index < kLanguageCount ? texts[static_cast<std::size_t>(index)] : texts[0];
}

}  // namespace velmora
