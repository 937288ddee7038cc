// Every scene in the archive, loaded as the demo loads it: markers are exactly the nodes meant
// to be markers, and nothing else answers to an id (a node without an id would get 0).
#include <algorithm>
#include <string>
#include <vector>

#include "core/demo.h"
#include "test_support.h"

using namespace irr;

namespace {

void collectIds(scene::ISceneNode* node, std::vector<std::pair<s32, std::string>>& ids)
{
    for (scene::ISceneNode* child : node->getChildren()) {
        if (child->getID() != -1)
            ids.emplace_back(child->getID(), child->getName());
        collectIds(child, ids);
    }
}

class Scenes : public ArchiveTest {};

TEST_F(Scenes, MarkersAreExactlyTheNodesNamedAsMarkersWithIdsFromZero)
{
    const std::vector<std::string> scenes = archivedFiles(".irr");
    ASSERT_FALSE(scenes.empty());
    for (const std::string& file : scenes) {
        SCOPED_TRACE(file);
        scene::ISceneManager* smgr = device->getSceneManager()->createNewSceneManager(false);
        ASSERT_TRUE(smgr->loadScene(file.c_str()));
        EXPECT_EQ(smgr->getRootSceneNode()->getID(), -1);
        std::vector<std::pair<s32, std::string>> ids;
        collectIds(smgr->getRootSceneNode(), ids);
        std::sort(ids.begin(), ids.end());
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(ids[i].first, static_cast<s32>(i)) << "ids must run 0, 1, 2 ... without a gap";
            EXPECT_EQ(ids[i].second, "marker" + std::to_string(i)) << "node with id " << ids[i].first;
        }
        smgr->drop();
    }
}

} // namespace
