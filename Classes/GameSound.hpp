#pragma once
// Every sound of the game by a small id: music by one table, effects by
// another. Nothing plays while the game world's sound flag is off.
class GameSound {
public:
    static constexpr int kMusicCount = 3;
    static constexpr int kEffectCount = 13;

    // Music ids.
    static constexpr int kMusicMainMenu = 0;
    static constexpr int kMusicStage = 1;
    static constexpr int kMusicBoss = 2;

    // Effect ids.
    static constexpr int kEffectBomb = 0;
    static constexpr int kEffectHurt = 1;
    static constexpr int kEffectShieldEnd = 4;
    static constexpr int kEffectShieldStart = 5;
    static constexpr int kEffectExplosion = 7;
    static constexpr int kEffectButton = 9;
    static constexpr int kEffectButtonBack = 10;
    static constexpr int kEffectCoin = 11;
    static constexpr int kEffectWin = 12;

    // Logs "sound bg:true|false"; plays id 0..2 looping when sound is on.
    // The stage music (id 1) is the theme of the player's current chapter.
    static void playBGM(int id);
    // The menu music, unless it is already what plays: a result's jingle or
    // a stage's music still playing gives way to it, the menu's own goes on.
    static void playMenuMusic();
    // The result screen's jingle, once, in place of whatever music plays.
    static void playResultJingle(bool victory);
    // Plays id 0..12 once when sound is on.
    static void playEffect(int id);
    static void preloadAllEffect();
    static void releaseAllEffect();

    // Null for ids outside the tables.
    static const char* musicFile(int id);
    // The stage theme of a chapter (0-based); chapters without their own
    // theme play the first one.
    static const char* stageMusicFile(int chapter);
    static const char* jingleFile(bool victory);
    static const char* effectFile(int id);
};
