/*
 * Keeps the shared list of enemy models and finds a model's index by name.
 */
#include "AirframeModel.hpp"

AirframeModel* AirframeModel::create() { return vx::createAutoreleased<AirframeModel>(); }

bool AirframeModel::init() { return true; }

std::vector<vx::RefPtr<AirframeModel>> AirframeModel::Models;

int AirframeModel::indexOfName(const char* name)
{
    // Comparing a std::string with a null pointer is undefined, so null is answered first.
    if (!name)
        return -1;
    for (size_t i = 0; i < Models.size(); ++i)
        if (Models[i]->getName() == name)
            return int(i);
    return -1;
}

// Indices obtained earlier are invalid after this.
void AirframeModel::purgeData() { Models.clear(); }
