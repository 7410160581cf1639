/*
 * Builds the tree of the Editors menu once: systems (Super Nintendo split into two groups) and
 * game entries that pair a key and label with a window name and an editor factory. After the
 * literal tree is built, every entry is stamped with its system's console, and the tree is kept in
 * a function-local static. The other functions walk that tree depth first to list all entries, to
 * find an entry by key, and to name a console's system from the first entry under each top-level
 * menu.
 */
#include "app/catalogue.h"

#include "editors/gb/megaman_gb.h"
#include "editors/gb/megaman_xtreme.h"
#include "editors/gb/megaman_xtreme_2.h"
#include "editors/gb/zelda_oracle.h"
#include "editors/gba/rockman_exe.h"
#include "editors/genesis/megaman_wily_wars.h"
#include "editors/genesis/rockman_x3_pirate.h"
#include "editors/genesis/sonic.h"
#include "editors/nes/dragon_ball_z.h"
#include "editors/nes/final_fantasy_1.h"
#include "editors/nes/final_fantasy_2j.h"
#include "editors/nes/megaman_1_2.h"
#include "editors/nes/megaman_3_6.h"
#include "editors/nes/zelda_2.h"
#include "editors/snes/bahamut_lagoon.h"
#include "editors/snes/bob.h"
#include "editors/snes/breath_of_fire_1.h"
#include "editors/snes/breath_of_fire_2.h"
#include "editors/snes/bs_zelda.h"
#include "editors/snes/castlevania_4.h"
#include "editors/snes/castlevania_x.h"
#include "editors/snes/chrono_trigger.h"
#include "editors/snes/donkey_kong.h"
#include "editors/snes/dragon_ball_z_fighters.h"
#include "editors/snes/dragon_ball_z_rpg.h"
#include "editors/snes/final_fantasy_2.h"
#include "editors/snes/final_fantasy_3.h"
#include "editors/snes/final_fantasy_5.h"
#include "editors/snes/final_fantasy_mystic_quest.h"
#include "editors/snes/final_fight.h"
#include "editors/snes/kirby_super_star.h"
#include "editors/snes/megaman_7.h"
#include "editors/snes/megaman_soccer.h"
#include "editors/snes/megaman_x.h"
#include "editors/snes/megaman_x2.h"
#include "editors/snes/megaman_x3.h"
#include "editors/snes/rockman_and_forte.h"
#include "editors/snes/secret_of_evermore.h"
#include "editors/snes/secret_of_mana.h"
#include "editors/snes/seiken_densetsu_3.h"
#include "editors/snes/star_ocean.h"
#include "editors/snes/super_mario_rpg.h"
#include "editors/snes/super_metroid.h"
#include "editors/snes/super_turrican.h"
#include "editors/snes/tales_of_phantasia.h"
#include "editors/snes/villgust.h"
#include "editors/snes/zelda_3.h"

namespace varnolith {

namespace {

using namespace editors;

// Recurses through submenus, so entries at any depth get the console, including those inside the
// Super Nintendo groups.
void setConsole(CatalogueMenu& menu, Console console)
{
    for (CatalogueMenu& sub : menu.menus)
        setConsole(sub, console);
    for (CatalogueEntry& entry : menu.entries)
        entry.console = console;
}

// Each entry literal fills key, label, window and factory in that order. An entry with fewer
// fields keeps a null factory, and every entry has the default console until setConsole runs.
CatalogueMenu buildCatalogue()
{
    // Super Nintendo, Part 1.
    CatalogueMenu p1{"p1", "Part 1", {}, {
        {"bob", "B.O.B", "Form26", makeBob},
        {"bl", "Bahamut Lagoon", "Form23", makeBahamutLagoon},
        {"bof1", "Breath of Fire 1", "Form56", makeBreathOfFire1},
        {"bof2", "Breath of Fire 2", "Form58", makeBreathOfFire2},
        {"bszelda", "BS Zelda", "Form51", makeBsZelda},
        {"cv4", "Castlevania 4", "Form55", makeCastlevania4},
        {"cvx", "Castlevania 5", "Form27", makeCastlevaniaX},
        {"ct", "Chrono Trigger", "Form31", makeChronoTrigger},
        {"dbznd", "DBZ: Hyper Dimension", "Form32", makeDbzHyperDimension},
        {"dbzsb1", "DBZ: Super Butoden 1", "Form38", makeDbzSuperButoden1},
        {"dbzsb2", "DBZ: Super Butoden 2", "Form73", makeDbzSuperButoden2},
        {"dbzsb3", "DBZ: Super Butoden 3", "Form74", makeDbzSuperButoden3},
        {"dk1", "Donkey Kong 1", "Form52", makeDonkeyKong1},
        {"dk2", "Donkey Kong 2", "Form53", makeDonkeyKong2},
        {"dk3", "Donkey Kong 3", "Form54", makeDonkeyKong3},
        {"dbzg1", "Dragon Ball Z: Gokuden 1", "Form68", makeDbzGokuden}, // the window serves Gokuden 1 and 2
        {"dbzg2", "Dragon Ball Z: Gokuden 2", ""},       // opens nothing
        {"dbzrpg", "Dragon Ball Z:RPG", "Form24", makeDragonBallZRpg},
        {"ff2", "Final Fantasy 2/FF4", "Form48", makeFinalFantasy2},
        {"ff3", "Final Fantasy 3/FF6", "Form45", makeFinalFantasy3},
        {"ff5", "Final Fantasy 5", "Form46", makeFinalFantasy5},
        {"ffmq", "FF Mystic Quest", "Form44", makeFinalFantasyMysticQuest},
        {"ffight", "Final Fight", "Form40", makeFinalFight},
    }};

    // Super Nintendo, Part 2.
    CatalogueMenu p2{"p2", "Part 2", {}, {
        {"kss", "Kirby's Super Star", "Form35", makeKirbysSuperStar},
        {"mm7", "MegaMan 7", "Form10", makeMegaMan7},
        {"mms", "MegaMan Soccer", "Form63", makeMegaManSoccer},
        {"mmx", "MegaMan X", "Form3", makeMegaManX},
        {"mmx2", "MegaMan X2", "Form8", makeMegaManX2},
        {"mmx3", "MegaMan X3", "Form9", makeMegaManX3},
        {"rmf", "Rockman and Forte", "Form7", makeRockmanAndForte},
        {"sd3", "Seiken Densetsu 3", "Form60", makeSeikenDensetsu3},
        {"soe", "Secret of Evermore", "Form25", makeSecretOfEvermore},
        {"som", "Secret of Mana", "Form62", makeSecretOfMana},
        {"staro", "Star Ocean", "Form72", makeStarOcean},
        {"smrpg", "Super Mario RPG", "Form36", makeSuperMarioRpg},
        {"smet", "Super Metroid", "Form22", makeSuperMetroid},
        {"st12", "Super Turrican 1/2", "Form20", makeSuperTurrican},
        {"top", "Tales of Phantasia", "Form59", makeTalesOfPhantasia},
        {"villgust", "Villgust", "Form57", makeVillgust},
        {"zelda3", "Zelda 3: Link to the Past", "Form21", makeZelda3},
    }};

    // Nintendo, GameBoy, Genesis and GB Advance each hold their games directly, without groups.
    CatalogueMenu nes{"nes", "Nintendo", {}, {
        {"dbzapts", "DBZ: Attack of the Saiya-jin!", "Form69", makeDbzAttackOfTheSaiyajin},
        {"dbz2lff", "DBZ II: Lord Furiza's Furry", "Form70", makeDbz2LordFuriza},
        {"dbz3bwta", "DBZ III: Battle With the Androids", "Form71", makeDbz3Androids},
        {"dbzzmg", "DBZ: Zetsu Metsu (Gaiden)", "Form50", makeDbzZetsuMetsu},
        {"ff1", "Final Fantasy 1", "Form75", makeFinalFantasy1},
        {"ff2j", "Final Fantasy 2j", "Form47", makeFinalFantasy2Japanese},
        {"mm1", "MegaMan 1", "Form49", makeMegaMan1Nes},
        {"mm2", "MegaMan 2", "Form5", makeMegaMan2Nes},
        {"mm3", "MegaMan 3", "Form11", makeMegaMan3Nes},
        {"mm4", "MegaMan 4", "Form12", makeMegaMan4Nes},
        {"mm5", "MegaMan 5", "Form13", makeMegaMan5Nes},
        {"mm6", "MegaMan 6", "Form14", makeMegaMan6Nes},
        {"zelda2", "Zelda 2: Adventure of Link", "Form33", makeZelda2},
    }};

    CatalogueMenu gb{"gb", "GameBoy", {}, {
        {"mm1gb", "MegaMan 1", "Form15", makeMegaMan1Gb},
        {"mm2gb", "MegaMan 2", "Form16", makeMegaMan2Gb},
        {"mm3gb", "MegaMan 3", "Form17", makeMegaMan3Gb},
        {"mm4gb", "MegaMan 4", "Form18", makeMegaMan4Gb},
        {"mm5gb", "MegaMan 5", "Form19", makeMegaMan5Gb},
        {"rmx", "MegaMan Xtreme", "Form28", makeMegaManXtreme},
        {"rmx2se", "MegaMan Xtreme 2: SE", "Form77", makeMegaManXtreme2},
        {"ages", "Zelda: The Oracle of Ages", "Form67", makeZeldaOracleOfAges},
        {"seaons", "Zelda: The Oracle of Seasons", "Form66", makeZeldaOracleOfSeasons},
    }};

    CatalogueMenu gene{"gene", "Genesis", {}, {
        {"mmtww", "MegaMan: The Wily Wars", "Form29", makeMegaManWilyWars},
        {"rmx3p", "Rockman X3(Pirate)", "Form61", makeRockmanX3Pirate},
        {"son13", "Sonic 1-3", "Form41", makeSonic13},
        {"son13k", "Sonic 1-3(Kunckles)", "Form42", makeSonic13Knuckles},
        {"sonk", "Sonic and Kunckles", "Form43", makeSonicAndKnuckles},
    }};

    CatalogueMenu gba{"gba", "GB Advance", {}, {
        {"exe", "Rockman EXE", "Form64", makeRockmanExe},
    }};

    CatalogueMenu snes{"snes", "Super Nintendo", {p1, p2}, {}};
    // This must run before the systems are copied into the root below. The pairs hold pointers to
    // these locals, and the root's vectors take copies by value, so stamping later would not reach
    // them.
    for (auto [menu, console] : {std::pair{&snes, Console::SuperNintendo}, {&nes, Console::Nintendo},
                                 {&gb, Console::GameBoy}, {&gene, Console::Genesis},
                                 {&gba, Console::GameBoyAdvance}})
        setConsole(*menu, console);
    // The root's order (Super Nintendo, Nintendo, GameBoy, Genesis, GB Advance) is both the menu's
    // order and the order in which systemName searches.
    return CatalogueMenu{"edit", "&Editors", {snes, nes, gb, gene, gba}, {}};
}

// Depth first, with submenus ahead of the menu's own entries. Super Nintendo therefore yields all
// of Part 1, then all of Part 2, and Nintendo's games follow.
void collect(const CatalogueMenu& menu, std::vector<CatalogueEntry>& out)
{
    for (const CatalogueMenu& sub : menu.menus)
        collect(sub, out);
    out.insert(out.end(), menu.entries.begin(), menu.entries.end());
}

} // namespace

const CatalogueMenu& editorCatalogue()
{
    // Built on the first call only. C++ runs that initialisation once even when threads race to
    // it, and every later call shares the same tree.
    static const CatalogueMenu catalogue = buildCatalogue();
    return catalogue;
}

std::vector<CatalogueEntry> catalogueEntries()
{
    // Each call walks the whole tree and copies every entry into a new vector.
    std::vector<CatalogueEntry> entries;
    collect(editorCatalogue(), entries);
    return entries;
}

QString systemName(Console console)
{
    for (const CatalogueMenu& system : editorCatalogue().menus) {
        std::vector<CatalogueEntry> entries;
        collect(system, entries);
        // Works because setConsole gave one console to every entry under a system, so the first
        // entry speaks for the rest. A system with no entries is passed over. Console::GameBoy
        // gives "GameBoy", and Console::GameBoyAdvance gives "GB Advance".
        if (!entries.empty() && entries.front().console == console)
            return system.label;
    }
    // No system holds that console, so the result is an empty string.
    return {};
}

std::optional<CatalogueEntry> catalogueEntry(const QString& key)
{
    // A linear search in menu order over a fresh list; if two entries shared a key, the earlier
    // one would win. The result can still have a null factory, as "dbzg2" does.
    for (const CatalogueEntry& entry : catalogueEntries())
        if (entry.key == key)
            return entry;
    return std::nullopt;
}

}
