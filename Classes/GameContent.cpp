/*
 * Splits one purge into two masked calls to ContentLifetime with the pools emptied between them,
 * so a subset of parts is freed in the same order.
 */
#include "GameContent.hpp"

#include "BulletPool.hpp"
#include "DropGoodsPool.hpp"
#include "ExplodePool.hpp"
#include "ScrapPool.hpp"

void GameContent::purge(unsigned parts)
{
    ContentLifetime::purge(parts & (ContentLifetime::kRecord | ContentLifetime::kCatalogues));
    if (parts & kPools) {
        ScrapPool::purgeData();
        DropGoodsPool::purgeData();
        BulletPool::purgeData();
        ExplodePool::purge();
    }
    ContentLifetime::purge(parts & (ContentLifetime::kRegistries | ContentLifetime::kPictures));
}
