/*
 * Checks the game's assets without anyone playing: templates are loaded through one engine, their
 * flat object lists are walked by parent index, and the layout found is compared with what a match
 * needs. The function at the end drives one checker through the scene, the listed templates, the
 * levels and the looks, then starts the game for a few frames. Problems are printed and counted
 * instead of ending the run, so one pass can report many. The start-up goes last because it leaves
 * out a message that has already been printed.
 */
#include "AssetValidation.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Boot.h"
#include "core/GameComponents.h"
#include "core/GamePlayManager.h"
#include "core/MatchRequirements.h"
#include "look/Dresser.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "services/Looks.h"

namespace {
using Entry = Template::ObjectEntry;

// Holds references to the engine and the stream, so both must outlive it. The checks return
// nothing; their outcome is the printed lines and the count behind problems().
class Checker {
public:
    Checker(Engine& engine, std::ostream& out) : _engine(engine), _out(out) {}

    // The template at `path` (under Resources), or null after reporting why it cannot be used.
    std::shared_ptr<Template> Load(const std::string& path) {
        // A null result and a thrown error both end as a reported problem, so callers only test
        // the pointer and add no message of their own.
        try {
            auto loaded = _engine.assets.Load<Template>(path);
            if (!loaded)
                Problem(path + ".json: missing");
            return loaded;
        } catch (const std::exception& e) {
            // Every file is checked whatever went wrong with the one before.
            Problem(e.what());
        }
        return nullptr;
    }
    // The loaded scene is not inspected; only an exception counts as a problem.
    void LoadScene() {
        try {
            _engine.assets.LoadScene("Main");
        } catch (const std::exception& e) {
            Problem(e.what());
        }
    }

    // Checks the character at `index` and the rig around it, the rig root being its direct parent.
    // A missing component does not stop the checks, so one call can report several problems. Only
    // a bad rig root ends it early, because the checks after it search below that root.
    void Character(const Template& t, int index, const std::string& file, bool player) {
        const auto& objects = t.objects();
        const Entry& entry = objects[index];
        std::string where = file + ": object \"" + PathOf(t, index) + "\"";
        auto needs = [&](const char* type) {
            if (!Has(entry, type))
                Problem(where + ": needs a " + type + " component");
        };
        if (player) {
            for (const char* type : MatchRequirements::playerComponents)
                needs(type);
        } else {
            for (const char* type : {"RigidBody", "CharAnimator", "CharCollecter", "Bot", "NavAgent"})
                needs(type);
        }
        needs("AnimationEventController");
        int rigRoot = entry.parent;
        // The player's parent may be the template's root, but a bot's parent must have a parent
        // itself. A bot at Level/Rig/Bot passes; one at Level/Bot is reported, since the whole
        // level would then count as its rig.
        if (rigRoot < 0 || (!player && objects[rigRoot].parent < 0)) {
            Problem(where + ": must sit under a rig root of its own");
            return;
        }
        if (Count(t, rigRoot, [](const Entry& s) { return s.tag == "BombPlace"; }) == 0)
            Problem(file + ": object \"" + PathOf(t, rigRoot) +
                    "\": no \"BombPlace\" under the character rig");
        // The character lies below its own rig root and is counted too, so 1 means that nobody
        // shares the rig.
        if (Count(t, rigRoot, [](const Entry& s) { return Has(s, "Bot") || Has(s, "CharMovement"); }) != 1)
            Problem(file + ": object \"" + PathOf(t, rigRoot) +
                    "\": a rig root must hold exactly one character");
        if (FirstChild(t, index) < 0)
            Problem(where + ": has no child for the camera to follow");
    }

    void Player(const std::string& path) {
        auto t = Load(path);
        if (!t)
            return;
        const auto& objects = t->objects();
        int dummy = -1;
        for (int i = 0; i < static_cast<int>(objects.size()); ++i) {
            // Only a direct child of the root (index 0) qualifies; a deeper object of that name is
            // passed over. If several match, the last one is checked.
            if (objects[i].parent == 0 && objects[i].name == MatchRequirements::playerCharacter)
                dummy = i;
        }
        if (dummy < 0) {
            Problem(path + ".json: the root has no child \"RagdollDummy\"");
            return;
        }
        if (objects[dummy].tag != "Player")
            Problem(path + ".json: \"RagdollDummy\" must be tagged \"Player\"");
        Character(*t, dummy, path + ".json", true);
    }

    void Level(const std::string& path) {
        auto t = Load(path);
        if (!t)
            return;
        std::string file = path + ".json";
        const auto& objects = t->objects();
        int navMeshes = 0;
        for (int i = 0; i < static_cast<int>(objects.size()); ++i) {
            const Entry& entry = objects[i];
            // Objects are picked by tag and only then checked for the component, so a NavSurface
            // on an untagged object does not count as a nav mesh.
            if (entry.tag == "NavMesh") {
                ++navMeshes;
                if (!Has(entry, "NavSurface"))
                    Problem(file + ": object \"" + PathOf(*t, i) + "\": needs a NavSurface");
            }
            if (entry.tag == "Bot")
                Character(*t, i, file, false);
        }
        if (navMeshes != 1)
            Problem(file + ": needs exactly one object tagged \"NavMesh\", found " +
                    std::to_string(navMeshes));
    }

    void Look(const std::string& path) {
        auto t = Load(path);
        try {
            // Load handles its own errors, so the catch below is for what Dresser::Check throws.
            if (t)
                Dresser::Check(*t, path + ".json");
        } catch (const std::exception& e) {
            Problem(e.what());
        }
    }

    void Needs(const std::string& path, const char* type) {
        auto t = Load(path);
        // The root is the first entry of the object list.
        if (t && !Has(t->objects().front(), type))
            Problem(path + ".json: the root needs a " + type + " component");
    }

    // Starts the game itself headless over the same assets, with stores in memory, through its first
    // frames, and reports what stops it. Whatever template the game loads at start is checked so, the
    // ones no list above names included, and a list can never fall behind what the game loads.
    void StartUp(const std::filesystem::path& assetsRoot) {
        try {
            // This engine is separate from the checker's own and lives only for this call.
            // Pictures are switched off before the scene loads.
            Engine game(assetsRoot);
            game.pictures = false;
            LoadMainScene(game);
            for (int frame = 0; frame < startUpFrames; ++frame)
                game.Step(1.0f / 60.0f);
        } catch (const std::exception& e) {
            // The game can fail on a file that Load has already reported in the same words; that
            // is neither printed nor counted twice.
            if (!_told.count(e.what()))
                Problem(e.what());
        }
    }

    int problems() const { return _problems; }

private:
    static bool Has(const Entry& entry, std::string_view type) {
        for (const auto& component : entry.components) {
            if (component.type->name == type)
                return true;
        }
        return false;
    }
    static int FirstChild(const Template& t, int index) {
        // Starting after `index` relies on parents standing before their children in the list.
        for (int i = index + 1; i < static_cast<int>(t.objects().size()); ++i) {
            if (t.objects()[i].parent == index)
                return i;
        }
        return -1;
    }
    // Climbs the parent links until one is negative, which marks a root. An object is not below
    // itself.
    static bool Below(const Template& t, int index, int ancestor) {
        for (int i = t.objects()[index].parent; i >= 0; i = t.objects()[i].parent) {
            if (i == ancestor)
                return true;
        }
        return false;
    }
    // Counts matches at any depth below `root`, leaving out the root itself. Like FirstChild, it
    // relies on parents coming first.
    static int Count(const Template& t, int root, const std::function<bool(const Entry&)>& match) {
        int found = 0;
        for (int i = root + 1; i < static_cast<int>(t.objects().size()); ++i) {
            if (Below(t, i, root) && match(t.objects()[i]))
                ++found;
        }
        return found;
    }
    // Built from the object upwards, each ancestor's name going in front: Bot, then Rig/Bot, then
    // Level/Rig/Bot.
    static std::string PathOf(const Template& t, int index) {
        std::string path = t.objects()[index].name;
        for (int i = t.objects()[index].parent; i >= 0; i = t.objects()[i].parent)
            path = t.objects()[i].name + "/" + path;
        return path;
    }
    void Problem(const std::string& text) {
        _out << text << "\n";
        _told.insert(text);
        ++_problems;
    }

    static constexpr int startUpFrames = 3;  // the first frame builds the level, the next ones start it

    Engine& _engine;
    std::ostream& _out;
    int _problems = 0;
    std::set<std::string> _told;
};
}  // namespace

int ValidateAssets(const std::filesystem::path& assetsRoot, std::ostream& out) {
    Engine engine(assetsRoot);
    // Registration comes before the first load, as the templates carry components of the game's
    // own types.
    RegisterGameComponents(engine.registry);
    Checker check(engine, out);
    check.LoadScene();
    for (const auto& row : MatchRequirements::templates) {
        // A row that names a component needs only that on its root; a row without one is treated
        // as a player template and gets the full character check.
        if (row.rootComponent)
            check.Needs(row.path, row.rootComponent);
        else
            check.Player(row.path);
    }
    for (int level = 1; level <= MatchRequirements::levelCount; ++level)
        check.Level(MatchRequirements::LevelPath(level));
    // Looks are numbered from 0, whereas the levels above run from 1 up to and including
    // levelCount.
    for (int look = 0; look < static_cast<int>(Looks().size()); ++look)
        check.Look(GamePlayManager::LookPath(look));
    check.StartUp(assetsRoot);
    if (check.problems() == 0)
        out << "assets: all templates load and have the layout the game expects\n";
    return check.problems() == 0 ? 0 : 1;
}
