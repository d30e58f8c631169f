/*
 * Creates models holding their member defaults; init adds nothing and always succeeds.
 */
#include "BulletModel.hpp"

BulletModel* BulletModel::create() { return vx::createAutoreleased<BulletModel>(); }

bool BulletModel::init() { return true; }
