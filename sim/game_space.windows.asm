; The game's address span in a Windows test program: one zeroed section, .game, which the
; link places at 00401000 (sim/CMakeLists.txt), so the game's code and data addresses are
; pages of the program's own image, as they are pages of the game's EXE.
; Uninitialised (bss): it costs the program file nothing.

        global  vessa_game_space

        section .game bss
vessa_game_space:
        resb    GAME_SPACE_BYTES
