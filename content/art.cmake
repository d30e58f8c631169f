# Generated art and sound: drawn, packed and synthesized at build time from
# the generators in tools/assets/ (nothing generated is checked in). Each
# output depends on the tool that makes it, so a rebuild redoes only what a
# changed tool affects. Index and regeneration: docs/assets.md.
find_program(VEXARIS_LAME lame REQUIRED)
find_program(VEXARIS_OGGENC oggenc REQUIRED)
find_program(VEXARIS_SOX sox REQUIRED)
# Music is rendered from text scores by a real synthesizer; both are named
# here so that a machine without them fails at configure time, by name.
find_program(VEXARIS_FLUIDSYNTH fluidsynth)
if(NOT VEXARIS_FLUIDSYNTH)
  message(FATAL_ERROR "fluidsynth not found: the music is rendered with it (Debian package fluidsynth)")
endif()
set(VEXARIS_SOUNDFONT /usr/share/sounds/sf2/FluidR3_GM.sf2 CACHE FILEPATH
  "General MIDI soundfont the music is rendered with")
if(NOT EXISTS ${VEXARIS_SOUNDFONT})
  message(FATAL_ERROR "soundfont ${VEXARIS_SOUNDFONT} not found (Debian package fluid-soundfont-gm)")
endif()

set(ART_WORK_DIR ${CMAKE_BINARY_DIR}/asset-work)
set(ART_PREVIEW ${CMAKE_BINARY_DIR}/resources-preview/contact.png)
set(R ${VEXARIS_RESOURCES_DIR})
set(ART_OUTPUTS "")
set(ART_STAMPS "")

# Sprite sheets: artgen group = sheet path (without extension).
set(ART_SHEETS
  ui1=ui_res/UIData1 ui2=ui_res/UIData2 ui3=ui_res/UIData3 ui4=ui_res/UIData4
  game=ui_res/gameData enemy=plane/enemy_plane bullet=bullet/bullet
  explode=pic/explode drop=pic/dropitems bisha=pic/bisha)
foreach(entry ${ART_SHEETS})
  string(REPLACE "=" ";" parts ${entry})
  list(GET parts 0 group)
  list(GET parts 1 sheet)
  set(frames ${ART_WORK_DIR}/frames/${group})
  add_custom_command(OUTPUT ${R}/${sheet}.png ${R}/${sheet}.plist
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${frames}
    COMMAND vexaris-artgen render ${group} ${frames}
    COMMAND vexaris-pack ${frames} ${R}/${sheet}.png ${R}/${sheet}.plist
    DEPENDS vexaris-artgen vexaris-pack
    COMMENT "Drawing and packing ${sheet}.plist")
  list(APPEND ART_OUTPUTS ${R}/${sheet}.png ${R}/${sheet}.plist)
endforeach()

# Loose pictures (the artgen group "loose"); the list must match it.
set(ART_LOOSE
  zi_jiazai.png cpLg.png beijing.png a_17.png pic/cloud.png pic/streak.png
  UI/zi_11x19.png UI/zi_14x23.png UI/f_9.png UI/zi_24x38_02.png UI/font_14x22.png particle/fire.png
  bg/level_1.png bg/level_2.png bg/level_3.png bg/level_4.png bg/level_5.png)
set(loose_outputs "")
foreach(f ${ART_LOOSE})
  list(APPEND loose_outputs ${R}/${f})
endforeach()
add_custom_command(OUTPUT ${loose_outputs}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ART_WORK_DIR}/frames/loose
  COMMAND vexaris-artgen render loose ${ART_WORK_DIR}/frames/loose
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ART_WORK_DIR}/frames/loose ${R}
  DEPENDS vexaris-artgen
  COMMENT "Drawing the loose pictures and level backgrounds")
list(APPEND ART_OUTPUTS ${loose_outputs})

# Each stage's background variant (artgen groups bg1..bg3: bg/level_C_1..5.png),
# one command a chapter so that they draw side by side.
foreach(chapter 1 2 3)
  set(stage_outputs "")
  foreach(stage 1 2 3 4 5)
    list(APPEND stage_outputs ${R}/bg/level_${chapter}_${stage}.png)
  endforeach()
  add_custom_command(OUTPUT ${stage_outputs}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ART_WORK_DIR}/frames/bg${chapter}
    COMMAND vexaris-artgen render bg${chapter} ${ART_WORK_DIR}/frames/bg${chapter}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ART_WORK_DIR}/frames/bg${chapter} ${R}
    DEPENDS vexaris-artgen
    COMMENT "Drawing the stage backgrounds of chapter ${chapter}")
  list(APPEND ART_OUTPUTS ${stage_outputs})
  list(APPEND ART_BACKGROUNDS ${stage_outputs})
endforeach()

# The bullets' readability: every enemy bullet against every background
# (contrast at its worst place) and the hue families of the shots, printed,
# kept beside the contact sheet with a picture of them; a bullet that does
# not read stops the build by name.
set(ART_CONTRAST ${CMAKE_BINARY_DIR}/resources-preview/bullet-contrast.txt)
add_custom_command(OUTPUT ${ART_CONTRAST}
  COMMAND vexaris-artgen contrast ${ART_WORK_DIR}/frames/bullet ${R}/bg ${ART_CONTRAST}
  DEPENDS vexaris-artgen ${R}/bullet/bullet.png ${loose_outputs} ${ART_BACKGROUNDS}
  COMMENT "Measuring the bullets' contrast on every background")
list(APPEND ART_OUTPUTS ${ART_CONTRAST})

# The designers' contact sheet of every picture, outside the resource tree.
add_custom_command(OUTPUT ${ART_PREVIEW}
  COMMAND vexaris-artgen contact ${ART_PREVIEW} ${ART_WORK_DIR}/frames
  DEPENDS vexaris-artgen ${ART_OUTPUTS}
  COMMENT "Writing the contact sheet ${ART_PREVIEW}")

# Effects: synthesized to WAV, then encoded as Ogg Vorbis, whose decoders
# all start at the first sample (an MP3 carries its encoder's delay, which
# a decoder that ignores it plays as silence before the shot).
set(ART_SOUNDS
  title warning laser1 laser2 power_full power_up bullet explosion_1 explosion_2
  button button_back coin win)
foreach(name ${ART_SOUNDS})
  set(wav ${ART_WORK_DIR}/sfx/${name}.wav)
  add_custom_command(OUTPUT ${R}/sfx/${name}.ogg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ART_WORK_DIR}/sfx ${R}/sfx
    COMMAND vexaris-sfxgen ${name} ${wav}
    COMMAND ${VEXARIS_OGGENC} -Q -q 2 --serial 1 -o ${R}/sfx/${name}.ogg ${wav}
    DEPENDS vexaris-sfxgen
    COMMENT "Synthesizing sfx/${name}.ogg")
  list(APPEND ART_OUTPUTS ${R}/sfx/${name}.ogg)
endforeach()

# Music: score -> MIDI (instruments checked against the soundfont) ->
# fluidsynth -> loop folded and levelled -> MP3; a spectrogram for the docs.
# Rendered quietly (-g) so that the synthesizer never clips; the level is set
# afterwards.
set(ART_MUSIC mainmenu stage stage_2 stage_3 boss victory defeat)
set(music_work ${ART_WORK_DIR}/music)
foreach(name ${ART_MUSIC})
  set(score ${CMAKE_CURRENT_SOURCE_DIR}/music/${name}.score)
  add_custom_command(OUTPUT ${music_work}/${name}.wav
    COMMAND ${CMAKE_COMMAND} -E make_directory ${music_work}
    COMMAND vexaris-music midi ${score} ${VEXARIS_SOUNDFONT} ${music_work}/${name}.mid
    COMMAND ${VEXARIS_FLUIDSYNTH} -q -n -i -g 0.3 -r 44100 -T wav -O s16 -F ${music_work}/${name}.raw.wav
            ${VEXARIS_SOUNDFONT} ${music_work}/${name}.mid
    COMMAND vexaris-music finish ${score} ${music_work}/${name}.raw.wav ${music_work}/${name}.wav
    # The raw render is as large as the finished one and nothing reads it again.
    COMMAND ${CMAKE_COMMAND} -E rm -f ${music_work}/${name}.raw.wav
    MAIN_DEPENDENCY ${score}
    DEPENDS vexaris-music
    COMMENT "Rendering the music ${name}")
  add_custom_command(OUTPUT ${R}/sfx/${name}.mp3
    COMMAND ${CMAKE_COMMAND} -E make_directory ${R}/sfx
    COMMAND ${VEXARIS_LAME} --quiet -b 128 ${music_work}/${name}.wav ${R}/sfx/${name}.mp3
    DEPENDS ${music_work}/${name}.wav
    COMMENT "Encoding sfx/${name}.mp3")
  set(spectrogram ${CMAKE_BINARY_DIR}/resources-preview/spectrograms/${name}.png)
  add_custom_command(OUTPUT ${spectrogram}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources-preview/spectrograms
    COMMAND ${VEXARIS_SOX} ${music_work}/${name}.wav -n remix - spectrogram -x 800 -y 240 -t ${name} -o ${spectrogram}
    DEPENDS ${music_work}/${name}.wav
    COMMENT "Drawing the spectrogram of ${name}")
  list(APPEND ART_OUTPUTS ${R}/sfx/${name}.mp3 ${spectrogram})
endforeach()

add_custom_target(vexaris_art DEPENDS ${ART_OUTPUTS} ${ART_PREVIEW})
add_dependencies(vexaris_resources vexaris_art)
