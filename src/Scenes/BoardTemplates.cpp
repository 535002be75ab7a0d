#include "Scenes/BoardTemplates.h"

#include "Board/CellActor.h"
#include "Board/EnemyActor.h"
#include "Board/EnemyLook.h"
#include "Board/PieceLook.h"
#include "Board/PlayerActor.h"
#include "Engine/Physics.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Rendering/TrailRenderer.h"
#include "Engine/SceneObject.h"
#include "Engine/Templates.h"
#include "Flow/GameManager.h"

namespace Scenes {
namespace {

Engine::SceneObject* Child(Engine::SceneObject& parent, const char* name, Engine::Vector3 localPosition = {},
                           Engine::Vector3 localScale = Engine::Vector3(1.0f)) {
    Engine::SceneObject* child = Engine::SceneObject::Create(name);
    child->Transform().SetParent(&parent.Transform(), false);
    child->Transform().SetLocalPosition(localPosition);
    child->Transform().SetLocalScale(localScale);
    return child;
}

// The game manager's shared material, or a plain one when a template is built without it
// (tools, tests of single objects).
Engine::MaterialPtr Shared(Engine::MaterialPtr GameManager::*material, Engine::Color fallback) {
    if (GameManager* manager = GameManager::Instance()) return manager->*material;
    return Engine::Material::Create("Unshared", fallback);
}

const Engine::MaterialPtr& WallMaterial() {
    static const Engine::MaterialPtr material = Engine::Material::Create("WallMaterial", {0.23f, 0.25f, 0.31f, 1.0f});
    return material;
}

const Engine::MaterialPtr& PieceRingMaterial() {
    static const Engine::MaterialPtr material =
        Engine::Material::Create("PieceRingMaterial", {0.97f, 0.97f, 0.99f, 1.0f});
    return material;
}

// The enemies' glowing core: a hazard red, darker and deeper than any paint colour.
const Engine::MaterialPtr& EnemyCoreMaterial() {
    static const Engine::MaterialPtr material =
        Engine::Material::Create("EnemyCoreMaterial", {0.8f, 0.06f, 0.1f, 1.0f});
    return material;
}

void BuildCell(Engine::SceneObject& root) {
    root.SetTag(CellActor::Tag);
    // The tile's face lies level with the tops of the board's walls (z = -0.5, a level wall is
    // one unit deep about the board plane, and the border's front edge is lowered to it), so no
    // wall in front of a cell hides any of it from the tilted camera.
    Engine::SceneObject* tile = Child(root, "Tile", {0, 0, CellActor::TileFace + 0.3f}, {0.94f, 0.94f, 0.6f});
    Engine::SceneObject* top = Child(root, "Top", {0, 0, 0}, {0.94f, 0.94f, 0.5f});
    // The cell, its tile's renderer and its top's renderer are what painting a cell writes:
    // made one after the other, they lie side by side in memory, and a large board painted in
    // one go reads a few neighbouring lines a cell instead of three places far apart.
    auto* cell = root.AddComponent<CellActor>();
    cell->_mesh = tile->AddComponent<Engine::MeshRenderer>(
        Engine::MeshKind::Box, Shared(&GameManager::DefaultCellMaterial, {0.9f, 0.9f, 0.9f}));
    cell->Top = top->AddComponent<Engine::MeshRenderer>(Engine::MeshKind::Box,
                                                        Shared(&GameManager::DrawnCellMaterial, {0.2f, 0.6f, 1.0f}));
    cell->Top->isVisible = false;
    auto* volume = root.AddComponent<Engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {0.9f, 0.9f, 1.0f}; // an enemy on a cell never reaches into its neighbours
}

void BuildWall(Engine::SceneObject& root) {
    root.SetTag("Wall");
    root.AddComponent<Engine::BoxCollider>();
    root.AddComponent<Engine::MeshRenderer>(Engine::MeshKind::Box, WallMaterial());
}

void BuildEnemy(Engine::SceneObject& root) {
    root.SetTag(EnemyActor::Tag);
    root.SetLayer(EnemyActor::Layer);
    auto* enemy = root.AddComponent<EnemyActor>();
    enemy->Body = root.AddComponent<Engine::Rigidbody>();
    enemy->Body->isKinematic = true;
    enemy->Collider = root.AddComponent<Engine::BoxCollider>();
    // Grown to 0.9, the enemy blocks exactly its own cell: the piece stops on the centre
    // before it, as it does before a wall.
    enemy->Collider->size = Engine::Vector3(1.0f / EnemyActor::GrownScale);
    // The look takes the level's turn on an object of its own, and turns and breathes under
    // it; the collider above them never turns, so an enemy blocks its own cell and no more.
    Engine::SceneObject* turn = Child(root, "Turn");
    enemy->Turn = turn;
    Engine::SceneObject* look = Child(*turn, "Look");
    auto* enemyLook = root.AddComponent<EnemyLook>();
    enemyLook->spinner = look;
    const Engine::MaterialPtr star = Shared(&GameManager::EnemyMaterial, {0.2f, 0.2f, 0.24f});
    Engine::SceneObject* body = Child(*look, "Body", {0, 0, 0}, Engine::Vector3(0.74f));
    body->Transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    enemy->Mesh = body->AddComponent<Engine::MeshRenderer>(Engine::MeshKind::Box, star);
    enemyLook->mesh = enemy->Mesh;
    enemyLook->spikes = Child(*look, "Spikes", {0, 0, 0}, Engine::Vector3(0.74f))
                            ->AddComponent<Engine::MeshRenderer>(Engine::MeshKind::Box, star);
    enemyLook->core = Child(*look, "Core", {0, 0, -0.32f}, Engine::Vector3(0.42f))
                          ->AddComponent<Engine::MeshRenderer>(Engine::MeshKind::Sphere, EnemyCoreMaterial());
    Engine::SceneObject* trail = Child(root, "Trail");
    enemy->Trail = trail->AddComponent<Engine::TrailRenderer>();
    enemy->Trail->emitting = false;
    Engine::SceneObject* burst = Child(root, "Burst");
    enemy->BreakParticle = burst->AddComponent<Engine::ParticleSystem>(Engine::BurstKind::Explosion,
                                                                       Engine::Color{0.95f, 0.3f, 0.3f, 1.0f});
}

void BuildPlayer(Engine::SceneObject& root) {
    root.SetTag(PlayerActor::Tag);
    auto* piece = root.AddComponent<PlayerActor>();
    // 15 units per second: a row of ten cells in two thirds of a second, and 0.3 units per
    // fixed step, so no cell is passed without being reported.
    piece->MovingSpeed = 15.0f;
    piece->Body = root.AddComponent<Engine::Rigidbody>();
    piece->Body->interpolate = true; // drawn moving in every frame, not only in fixed steps
    auto* collider = root.AddComponent<Engine::BoxCollider>();
    collider->size = {PlayerActor::ColliderLength, PlayerActor::ColliderWidth, 1.0f};
    Engine::SceneObject* body = Child(root, "Body", {0, 0, 0}, Engine::Vector3(0.8f));
    // The body in a darker shade of the paint, on a light ring: never lost on painted ground.
    auto* look = root.AddComponent<PieceLook>();
    look->paint = Shared(&GameManager::PlayerMaterial, {0.2f, 0.6f, 1.0f});
    look->shade->SetColor(PieceLook::ShadeOf(look->paint->GetColor()));
    piece->Mesh = body->AddComponent<Engine::MeshRenderer>(Engine::MeshKind::Sphere, look->shade);
    look->body = piece->Mesh;
    // A flat light disc just above the painted tops (which end in the piece's plane), wider
    // than the body: its rim shows all round the piece. It keeps within the piece's cell, so
    // the wall above the board never cuts into it on the top row.
    Child(root, "Ring", {0, 0, -0.03f}, {0.98f, 0.98f, 0.04f})
        ->AddComponent<Engine::MeshRenderer>(Engine::MeshKind::Sphere, PieceRingMaterial());
    Engine::SceneObject* trail = Child(root, "Trail");
    auto* renderer = trail->AddComponent<Engine::TrailRenderer>();
    renderer->SetSharedMaterial(Shared(&GameManager::PlayerMaterial, {0.2f, 0.6f, 1.0f}));
    renderer->time = 0.35f;
    renderer->startWidth = 0.6f;
    trail->SetActive(false); // switched on when an attempt starts
    Engine::SceneObject* dying = Child(root, "Dying");
    piece->DyingParticle = dying->AddComponent<Engine::ParticleSystem>(Engine::BurstKind::Explosion);
}

} // namespace

void RegisterBoardTemplates() {
    Engine::Templates::Register("CellActor", BuildCell);
    Engine::Templates::Register("WallActor", BuildWall);
    Engine::Templates::Register("EnemyActor", BuildEnemy);
    Engine::Templates::Register("Player", BuildPlayer);
}

} // namespace Scenes
