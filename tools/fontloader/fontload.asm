; The loader block at the head of every font program the world editor writes.
; Run as a DOS .COM, it installs the 256 glyphs of 14 rows that follow it in
; the file as the text-mode font and ends. The editor copies these 1442 bytes
; unchanged in front of the font table and never looks inside them.
;
; Assemble:  nasm -f bin -o data/FONTLOAD.BIN tools/fontloader/fontload.asm
;
; The first seven bytes are read by other programs: a short jump past them,
; the file offset of the glyph table (word), then 22h, the bytes per glyph and
; a zero.

        cpu     8086
        org     100h

BLOCK_BYTES     equ     1442            ; the glyph table starts here in the file
GLYPH_ROWS      equ     14
GLYPHS          equ     256

header:
        jmp     short start             ; EBh 47h: lands on start at 49h
table_offset:
        dw      BLOCK_BYTES
        db      22h, GLYPH_ROWS, 0

msg_done:
        db      'Screen font installed.', 13, 10, '$'
msg_needs_ega:
        db      'This font needs an EGA or VGA.', 13, 10, '$'

        times   49h - ($ - $$) db 0     ; the jump's target is fixed by its bytes

start:
        ; Only EGA and VGA load user fonts: the EGA information call leaves
        ; BL at 10h on anything older.
        mov     ah, 12h
        mov     bl, 10h
        int     10h
        cmp     bl, 10h
        je      no_ega

        ; The table lies at its file offset from the start of the program,
        ; which DOS places at CS:0100h.
        push    cs
        pop     es
        mov     bp, [table_offset]
        add     bp, 100h
        mov     ax, 1110h               ; load user font, recompute the rows
        mov     bh, GLYPH_ROWS
        mov     bl, 0                   ; font block 0
        mov     cx, GLYPHS
        xor     dx, dx                  ; from character 0
        int     10h

        mov     dx, msg_done
        mov     al, 0
        jmp     short finish

no_ega:
        mov     dx, msg_needs_ega
        mov     al, 1

finish:
        push    ax
        mov     ah, 09h
        int     21h
        pop     ax
        mov     ah, 4Ch                 ; exit code in AL
        int     21h

        times   BLOCK_BYTES - ($ - $$) db 0
