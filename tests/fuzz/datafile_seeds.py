"""Writes the datafile fuzzer's seeds into a folder: our own game.dat as dat packs it, packed
whole and object by object, and copies cut short, with a header field altered, with a short
palette, or with one more object of a kind Allegro parses that announces more than it holds."""

import os
import shutil
import struct
import subprocess
import sys

HEADER = 12  # magic, "ALL." and the object count
PALETTE_COLOURS = 256
PALETTE_BYTES = PALETTE_COLOURS * 4  # dat stores each colour in four bytes


def chunks(data):
    """(position, kind, size) of every chunk after the header, properties included."""
    found, position = [], HEADER
    while position + 12 <= len(data):
        kind = data[position:position + 4]
        if kind == b"prop":
            size = struct.unpack_from(">I", data, position + 8)[0]
        else:
            size = struct.unpack_from(">I", data, position + 4)[0]
        found.append((position, kind, size))
        position += 12 + size
    return found


def altered(data, position, value):
    return data[:position] + struct.pack(">I", value) + data[position + 4:]


def chunk(kind, content):
    """One object chunk stored unpacked."""
    return kind + struct.pack(">II", len(content), len(content)) + content


# Objects of every kind Allegro's loader parses, each announcing more than its chunk holds.
PICTURE_HEAD = struct.pack(">HHH", 8, 20, 20)  # depth, width, height
PARSED = {
    "picture": chunk(b"BMP ", PICTURE_HEAD),
    "hicolour_run_length_sprite": chunk(b"RLE ", struct.pack(">HHHI", 16, 20, 20, 800)),
    "compiled_sprite": chunk(b"CMP ", PICTURE_HEAD),
    "planar_compiled_sprite": chunk(b"XCMP", PICTURE_HEAD),
    "font": chunk(b"FONT", struct.pack(">HHBII", 0, 1, 1, ord(" "), ord("~"))),
    "sound": chunk(b"SAMP", struct.pack(">HHI", 8, 22050, 1000)),
    "tune": chunk(b"MIDI", struct.pack(">HI", 120, 1000)),
    "nested_file": chunk(b"FILE", struct.pack(">I", 1)),
}


def with_palette_of(data, size):
    """The file with its palette cut to its first size bytes."""
    at = data.index(b"PAL " + struct.pack(">II", PALETTE_BYTES, PALETTE_BYTES))
    content = data[at + 12:at + 12 + size]
    return data[:at] + chunk(b"PAL ", content) + data[at + 12 + PALETTE_BYTES:]


def main(game_dat, dat_tool, folder):
    os.makedirs(folder, exist_ok=True)
    with open(game_dat, "rb") as f:
        data = f.read()
    count = struct.unpack_from(">I", data, 8)[0]
    objects = [c for c in chunks(data) if c[1] != b"prop"]
    first_picture = next(c for c in objects if c[1] == b"BMP ")
    first_property = next(c for c in chunks(data) if c[1] == b"prop")
    last = objects[-1][0]
    seeds = {
        "whole": data,
        "cut_to_a_third": data[:len(data) // 3],
        "cut_in_half": data[:len(data) // 2],
        "cut_to_500_bytes": data[:500],
        "cut_inside_the_last_object": data[:-10],
        "one_object_fewer": altered(data, 8, count - 1),
        "one_object_more": altered(data, 8, count + 1),
        "a_copy_of_the_last_object_after_the_end": altered(data, 8, count + 1) + data[last:],
        "a_data_object_after_the_end": (altered(data, 8, count + 1) + b"DATA" +
                                        struct.pack(">II", 4, 4) + b"more"),
        "first_picture_wider": altered(data, first_picture[0] + 12, 0x00080100),
        "first_picture_size_doubled": altered(data, first_picture[0] + 4, first_picture[2] * 2),
        "first_property_longer": altered(data, first_property[0] + 8, first_property[2] + 4096),
        "palette_of_three_bytes_a_colour": with_palette_of(data, PALETTE_COLOURS * 3),
    }
    for kind, content in PARSED.items():
        seeds["a_short_" + kind + "_after_the_end"] = altered(data, 8, count + 1) + content
    for name, content in seeds.items():
        with open(os.path.join(folder, name + ".dat"), "wb") as f:
            f.write(content)
    # dat itself packs the file whole ("slh!") or each object on its own.
    for name, level in (("packed_whole", "-c2"), ("packed_by_object", "-c1")):
        path = os.path.join(folder, name + ".dat")
        shutil.copyfile(game_dat, path)
        subprocess.run([dat_tool, path, level, "-u"], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    main(*sys.argv[1:])
