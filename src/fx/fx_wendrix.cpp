// Wendrix: a fighter ("enemy") runs the trench ("kouru") along the marker path, turned along its
// last 0.4 s of travel and casting a stencil shadow, chased by the camera one second behind.
// Init turns the three height maps into normal maps in the texture cache (for good) and rebuilds
// both meshes with tangents; the fighter is replaced by an animated-mesh node with a z-fail
// shadow volume that carries the light "valo2" along. The device must have a stencil buffer.
#include <cmath>

#include "core/report.h"
#include "fx/effects.h"
#include "fx/scene_fx.h"

using namespace irr;

namespace {

// The shadow volume reaches 10000 units from the fighter and is skipped whenever its far end
// lies beyond the camera's far plane; the engine's default far plane (3000) would hide it always.
constexpr f32 CAMERA_FAR = 20000.0f;

scene::IMesh* tangentMesh(scene::ISceneManager* sceneManager, scene::ISceneNode* meshNode)
{
    scene::IMesh* mesh = static_cast<scene::IMeshSceneNode*>(meshNode)->getMesh();
    return sceneManager->getMeshManipulator()->createMeshWithTangents(mesh, false, false, false, true);
}

void parallaxMapTrench(scene::ISceneManager* sceneManager, scene::ISceneNode* kouru)
{
    video::IVideoDriver* driver = sceneManager->getVideoDriver();
    scene::IMesh* mesh = tangentMesh(sceneManager, kouru);
    static_cast<scene::IMeshSceneNode*>(kouru)->setMesh(mesh);
    mesh->drop(); // the node holds it
    video::ITexture* hw = driver->getTexture("data/oldies/wendrix/kouru0w_height.png");
    video::ITexture* hf = driver->getTexture("data/oldies/wendrix/kouru0f_height.png");
    driver->makeNormalMapTexture(hw, 4.0f);
    driver->makeNormalMapTexture(hf, 16.0f);
    for (u32 i = 0; i < kouru->getMaterialCount(); ++i)
        kouru->getMaterial(i).MaterialType = video::EMT_PARALLAX_MAP_SOLID;
    kouru->getMaterial(0).TextureLayer[1].Texture = hw;
    kouru->getMaterial(1).TextureLayer[1].Texture = hf;
    kouru->getMaterial(0).MaterialTypeParam = 1.0f / hw->getSize().Width;
    kouru->getMaterial(1).MaterialTypeParam = 1.0f / hf->getSize().Width;
}

// The animated-mesh node with its shadow volume that takes the place of `enemy`, carrying `valo2`.
scene::ISceneNode* replaceEnemy(scene::ISceneManager* sceneManager, scene::ISceneNode* enemy, scene::ISceneNode* valo2)
{
    scene::IMesh* mesh = tangentMesh(sceneManager, enemy);
    auto* animated = new scene::SAnimatedMesh(mesh);
    scene::IAnimatedMeshSceneNode* node = sceneManager->addAnimatedMeshSceneNode(animated, nullptr, -1,
        core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), false);
    animated->drop(); // the node holds it
    valo2->setParent(node);
    mesh->drop(); // the animated mesh holds it
    node->addShadowVolumeSceneNode(nullptr, -1, true, 10000.0f);
    enemy->remove();
    return node;
}

void normalMapEnemy(video::IVideoDriver* driver, scene::ISceneNode* enemy)
{
    video::ITexture* he = driver->getTexture("data/oldies/wendrix/enemy_height.png");
    driver->makeNormalMapTexture(he, 1.0f);
    for (u32 i = 0; i < enemy->getMaterialCount(); ++i)
        enemy->getMaterial(i).TextureLayer[1].Texture = he;
    for (u32 i = 0; i < enemy->getMaterialCount(); ++i)
        enemy->getMaterial(i).MaterialType = video::EMT_NORMAL_MAP_SOLID;
    enemy->getMaterial(0).MaterialTypeParam = 1.0f / he->getSize().Width;
}

// The height maps the set-up below turns into normal maps; each missing one is noted.
bool heightMapsLoad(video::IVideoDriver* driver)
{
    bool all = true;
    for (const char* file : {"data/oldies/wendrix/kouru0w_height.png", "data/oldies/wendrix/kouru0f_height.png",
                             "data/oldies/wendrix/enemy_height.png"}) {
        if (!driver->getTexture(file)) {
            reportNote("%s: the height map did not load", file);
            all = false;
        }
    }
    return all;
}

class WendrixFx : public SceneFx {
public:
    WendrixFx()
        : SceneFx("data/oldies/wendrix.irr",
                  {{"valo1", &valo1},
                   {"enemy", &enemy, NodeNeed::Mesh, 1},
                   {"kouru", &kouru, NodeNeed::Mesh, 2}, // walls and floor
                   {"valo2", &valo2, NodeNeed::Light}},
                  true)
    {
    }

    bool setUp() override
    {
        video::IVideoDriver* driver = sceneManager->getVideoDriver();
        if (!heightMapsLoad(driver))
            return false;
        static_cast<scene::ILightSceneNode*>(valo2)->getLightData().CastShadows = false;
        camera()->setPosition(valo1->getPosition());
        camera()->setTarget(enemy->getPosition());
        camera()->setFarValue(CAMERA_FAR);
        parallaxMapTrench(sceneManager, kouru);
        enemy = replaceEnemy(sceneManager, enemy, valo2);
        normalMapEnemy(driver, enemy);
        return true;
    }

    void render(double seconds, int) override
    {
        const core::vector3df a = pathPosition(path, pathParameter(*this, seconds, 0.4f), 0.5f, PathEnd::Fold);
        core::vector3df b = pathPosition(path, pathParameter(*this, seconds, 0.0f), 0.5f, PathEnd::Fold);
        b.Y -= 2;
        enemy->setPosition(b);
        const f32 heading = std::atan2(b.X - a.X, b.Z - a.Z);
        enemy->setRotation(core::vector3df(0, heading * 180 / 3.1415927f, 0));
        core::vector3df q = pathPosition(path, pathParameter(*this, seconds, 1.0f), 0.5f, PathEnd::Fold);
        q.Y += 2;
        camera()->setPosition(q);
        camera()->setTarget(b);
        sceneManager->setShadowColor(video::SColor(0x88331155));
        drawScene(sceneManager);
    }

private:
    scene::ISceneNode* enemy = nullptr; // after init: the animated-mesh node that replaced the scene's
    scene::ISceneNode* kouru = nullptr;
    scene::ISceneNode* valo1 = nullptr; // only places the camera at init
    scene::ISceneNode* valo2 = nullptr;
};

WendrixFx instance;

} // namespace

Fx& wendrixFx = instance;
