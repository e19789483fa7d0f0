; CallInitAsModLoader (sim/mod_loader.h): calls Init the way the mod loader does and measures
; what the call did to ESP.
;
; cdecl in and out. Entry: [esp+4] the function, [esp+8] the folder path.
; ESI holds ESP from before the push across the call (Init must keep ESI, as any function
; called by cdecl or stdcall must). Exit: EAX = ESP after the caller's pop minus ESP before
; the push; ESP itself is put back from ESI, so a stdcall Init cannot unbalance the caller.

%ifidn __OUTPUT_FORMAT__, elf32
        section .note.GNU-stack noalloc noexec nowrite progbits
%endif

        global  CallInitAsModLoader

        section .text
CallInitAsModLoader:
        push    esi
        mov     ecx, [esp+8]            ; ecx: Init
        mov     edx, [esp+12]           ; edx: folderPath
        mov     esi, esp                ; esi: ESP before the argument goes on
        push    edx                     ; the one argument
        call    ecx
        add     esp, 4                  ; the caller pops it: cdecl
        mov     eax, esp
        sub     eax, esi                ; eax: how far ESP moved, 0 for cdecl
        mov     esp, esi                ; the stack as it was, whatever Init did
        pop     esi
        ret
