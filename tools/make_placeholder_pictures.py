#!/usr/bin/env python3
"""Writes flat placeholder pictures so the resource file builds."""
import struct, zlib, os, sys

def png(path, w, h, rgb):
    raw = b''.join(b'\x00' + bytes(rgb) * w for _ in range(h))
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if not os.path.exists(path):
        open(path, 'wb').write(data)

root = sys.argv[1]
png(f'{root}/splash.png', 429, 266, (40, 60, 110))
png(f'{root}/quillmere.png', 32, 32, (40, 60, 110))
png(f'{root}/document.png', 32, 32, (240, 240, 240))
png(f'{root}/ruler.png', 766, 18, (250, 250, 230))
png(f'{root}/about_title.png', 213, 35, (40, 60, 110))
png(f'{root}/about_banner.png', 409, 88, (40, 60, 110))
for k in ['Nuevo','Abrir','Guardar','Deshacer','Imprimir','Buscar','Configurar','Cortar','Copiar','Pegar',
          'Negrita','Cursiva','Subrayado','Izquierda','Centrado','Derecha','Punto','Web','Calculator','Time','Font','Spell']:
    png(f'{root}/toolbar/{k}.png', 16, 16, (120, 120, 200))
