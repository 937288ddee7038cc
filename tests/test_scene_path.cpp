// Marker paths: collection from a scene and evaluation under both end rules.
#include <cmath>

#include "core/demo.h"
#include "fx/scene_path.h"
#include "test_support.h"

using irr::core::vector3df;

namespace {

// Point i lies at (i * i, 10 * i, -i). The squares space X unevenly, so a wrong neighbour index
// changes the tangents and shows in the result.
ScenePath makePath(int n)
{
    ScenePath path;
    for (int i = 0; i < n; ++i)
        path.push_back(PosRot{vector3df(float(i * i), float(10 * i), float(-i)), vector3df()});
    return path;
}

// The Hermite curve by hand from four chosen points, to compare the index rules against.
vector3df hermite(const ScenePath& p, int a, int b, int c, int d, float u)
{
    // At u = 0 only h1 is 1 and the curve sits on b; at u = 1 only h2 is, and it reaches c.
    const float h1 = 2 * u * u * u - 3 * u * u + 1, h2 = 3 * u * u - 2 * u * u * u;
    const float h3 = u * u * u - 2 * u * u + u, h4 = u * u * u - u * u;
    // The 0.5f must match the third argument the tests give pathPosition, or the two curves differ
    // between points.
    return p[b].position * h1 + p[c].position * h2 + (p[c].position - p[a].position) * 0.5f * h3
        + (p[d].position - p[b].position) * 0.5f * h4;
}

TEST(PathPosition, FollowsTheIndexRulesOfBothEnds)
{
    const ScenePath p = makePath(5);
    struct Case {
        float t;
        PathEnd end;
        int a, b, c, d;
    };
    // With i = floor(5 t) the plain indices are i-1, i, i+1, i+2. At t = 0.9 they are 3, 4, 5, 6:
    // Clamp holds the last two at 4, while Fold turns 5 into 4 and 6 into 2, which is n - 3 +
    // index % 3.
    const Case cases[] = {
        {0.1f, PathEnd::Clamp, 0, 0, 1, 2},   // floor(n t) = 0
        {-0.1f, PathEnd::Fold, 0, 0, 0, 1},   // floor(n t) = -1
        {-0.5f, PathEnd::Fold, 0, 0, 0, 0},   // floor(n t) <= -2
        {0.5f, PathEnd::Fold, 1, 2, 3, 4},
        {0.9f, PathEnd::Fold, 3, 4, 4, 2},
        {0.9f, PathEnd::Clamp, 3, 4, 4, 4},
        {0.7f, PathEnd::Fold, 2, 3, 4, 4},
        {1.0f, PathEnd::Fold, 4, 4, 2, 3},
        {1.0f, PathEnd::Clamp, 4, 4, 4, 4},
    };
    for (const Case& c : cases) {
        // floor rounds down below zero too, so u stays in [0, 1): t = -0.1 gives x = -0.5 and u =
        // 0.5.
        const float x = 5 * c.t, u = x - std::floor(x);
        const vector3df expected = hermite(p, c.a, c.b, c.c, c.d, u);
        const vector3df got = pathPosition(p, c.t, 0.5f, c.end);
        EXPECT_TRUE(got.equals(expected, 1e-4f)) << "t=" << c.t << " got " << got.X << "," << got.Y << "," << got.Z;
    }
}

TEST(PathPosition, PassesEveryPointAtItsShareAndIsZeroForAnEmptyPath)
{
    const ScenePath p = makePath(5);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(pathPosition(p, j / 5.0f, 0.5f, PathEnd::Fold), p[j].position) << j;
        EXPECT_EQ(pathPosition(p, j / 5.0f, 0.5f, PathEnd::Clamp), p[j].position) << j;
    }
    EXPECT_EQ(pathPosition(ScenePath(), 0.3f, 0.5f, PathEnd::Fold), vector3df(0, 0, 0));
    // All four indices clamp to 0 here, so the tangents vanish and the curve rests on the first
    // point.
    EXPECT_EQ(pathPosition(p, -3.0f, 0.5f, PathEnd::Clamp), p[0].position);
}

TEST(PathPosition, FoldEndsAtThePointGivenByTheLengthModuloThree)
{
    for (int n : {3, 4, 5, 6, 7, 8}) {
        const ScenePath p = makePath(n);
        // At t = 1 the segment starts at index n, which folds to n - 3 + n % 3: 4 points end on 2,
        // 5 on 4, 6 on 3.
        const int end = n % 3 == 0 ? n - 3 : n % 3 == 1 ? n - 2 : n - 1;
        EXPECT_EQ(pathPosition(p, 1.0f, 0.5f, PathEnd::Fold), p[end].position) << n;
    }
}

TEST(PathPosition, ShortPathsStayOnTheirPointsUnderFold)
{
    // Below three points n - 3 is negative, so these lengths check that no index falls before the
    // start.
    for (int n : {1, 2}) {
        const ScenePath p = makePath(n);
        for (float t = -1.0f; t <= 3.0f; t += 0.05f) {
            const vector3df v = pathPosition(p, t, 0.5f, PathEnd::Fold);
            // Every index lands on a real point, so the curve stays within the points' box.
            EXPECT_GE(v.Y, -6.0f) << n << " " << t;
            // For two points Y runs from 0 to 10; the margin of 6 leaves room for the tangents to
            // carry the curve slightly past them.
            EXPECT_LE(v.Y, 16.0f) << n << " " << t;
        }
    }
    const ScenePath one = makePath(1);
    EXPECT_EQ(pathPosition(one, 2.5f, 0.5f, PathEnd::Fold), one[0].position);
}

class CollectPath : public NullDeviceTest {};

TEST_F(CollectPath, StopsAtTheFirstMissingId)
{
    irr::scene::ISceneManager* smgr = device->getSceneManager();
    // Id 3 is left out, so the marker with id 4 must not be collected.
    for (int id : {0, 1, 2, 4}) {
        irr::scene::ISceneNode* marker = smgr->addEmptySceneNode(nullptr, id);
        marker->setPosition(vector3df(float(id), 0, 0));
        marker->setRotation(vector3df(0, float(10 * id), 0));
    }
    ScenePath path;
    collectScenePath(smgr, path);
    // An ASSERT, since path[2] is read next and must exist.
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[2].position, vector3df(2, 0, 0));
    EXPECT_EQ(path[2].rotation, vector3df(0, 20, 0));
}

} // namespace
