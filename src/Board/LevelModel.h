// The records of a level file: one LevelModel per file, with its walls, enemies, camera and the
// piece's start. The file is the compact JSON of these records with the keys in declaration
// order (see LevelFile.h for reading and checking). Positions are world units (cell (x, y) at
// (x, y)); rotations are Euler angles in degrees.
#pragma once

#include <vector>

#include "Board/GridPosition.h"
#include "Engine/Math.h"

// A block standing on the board; a wall object is one unit per unit of scale.
struct WallModel {
    Engine::Vector3 Position{0.0f};
    Engine::Vector3 Rotation{0.0f};
    Engine::Vector3 Scale{0.0f};

    template <class V>
    void Fields(V& v) {
        v("Position", Position);
        v("Rotation", Rotation);
        v("Scale", Scale);
    }
};

// An enemy's placement. Enemies stand still: IsRandom, IsSpheric, Speed and Path are carried
// for the level editor only, and Scale records the editor's scale (play always grows an enemy
// to 0.9).
struct EnemyModel {
    bool IsRandom = false;
    bool IsSpheric = false;
    float Speed = 0.0f;
    std::vector<Engine::Vector2> Path;
    Engine::Vector3 Scale{0.0f};
    Engine::Vector3 StartPosition{0.0f};
    Engine::Vector3 StartRotation{0.0f};

    template <class V>
    void Fields(V& v) {
        v("IsRandom", IsRandom);
        v("IsSpheric", IsSpheric);
        v("Speed", Speed);
        v("Path", Path);
        v("Scale", Scale);
        v("StartPosition", StartPosition);
        v("StartRotation", StartRotation);
    }
};

// Where the camera rig stands and the main camera's vertical field of view in degrees.
struct CameraModel {
    Engine::Vector3 Position{9.5f, -31.60645f, -136.2925f};
    float Size = 20.6f;

    CameraModel() = default;
    CameraModel(Engine::Vector3 position, float size) : Position(position), Size(size) {}

    template <class V>
    void Fields(V& v) {
        v("Position", Position);
        v("Size", Size);
    }
};

// The piece's start: x and y a cell, z -1 (the piece's plane, in front of the cells).
struct PlayerModel {
    static constexpr float Plane = -1.0f; // the z the piece plays on
    Engine::Vector3 Position{-50.0f, -50.0f, Plane};

    // Where the piece is put: the record's x and y on the piece's plane, whatever z the file
    // gives (elsewhere the piece would be drawn under the tiles or far in front of them).
    Engine::Vector3 Start() const { return {Position.x, Position.y, Plane}; }

    PlayerModel() = default;
    explicit PlayerModel(Engine::Vector3 position) : Position(position) {}

    template <class V>
    void Fields(V& v) {
        v("Position", Position);
    }
};

struct LevelModel {
    // Cells painted when the editor saved; the board builder never reads them.
    std::vector<GridPosition> PaintedCoordinates;
    std::vector<WallModel> WallModels;
    std::vector<EnemyModel> EnemyModels;
    // Width W in x, height H in y, in cells.
    GridPosition Dimensions{0, 0};
    ::CameraModel CameraModel;
    ::PlayerModel PlayerModel;

    template <class V>
    void Fields(V& v) {
        v("PaintedCoordinates", PaintedCoordinates);
        v("WallModels", WallModels);
        v("EnemyModels", EnemyModels);
        v("Dimensions", Dimensions);
        v("CameraModel", CameraModel);
        v("PlayerModel", PlayerModel);
    }
};
