// Temporary entry: runs the engine's demo scene headless.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/director/Director.hpp"
#include "engine/scene/Scene.hpp"

// Runs a plain Scene for a fixed number of frames, 600 unless --frames gives another count, then
// prints the director's total. The scene is set before stepping, and end comes last.
int main(int argc, char** argv)
{
    unsigned frames = 600;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    vx::Director& d = vx::Director::shared();
    d.runWithScene(vx::Scene::create());
    d.stepFrames(frames);
    std::printf("frames=%lu scene=Scene\n", d.getTotalFrames());
    d.end();
    return 0;
}
