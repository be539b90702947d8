#!/usr/bin/env python3
"""Reads the chart's SVG from chart_svg_sample with Python's XML parser, without and with a
reference run: one path per curve in its colour, the reference ones dashed and under the
live ones, all clipped to the plot, and the labels and titles present."""
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
COLOURS = ["#ff0000", "#008000", "#ffff00"]
NAMES = ["Iвх", "Uвх", "Uн"]


def check(sample, with_reference):
    args = [sample] + (["--reference"] if with_reference else [])
    root = ET.fromstring(subprocess.run(args, check=True, capture_output=True).stdout)
    assert root.tag == SVG + "svg", root.tag
    assert root.get("viewBox") == f"0 0 {root.get('width')} {root.get('height')}"
    clip_ids = {c.get("id") for c in root.iter(SVG + "clipPath")}

    paths = [(p, group) for group in root.iter(SVG + "g") for p in group.findall(SVG + "path") if p.get("class")]
    expected = (["reference"] * 3 if with_reference else []) + ["live"] * 3
    assert [p.get("class") for p, _ in paths] == expected, [p.get("class") for p, _ in paths]
    for k, (path, group) in enumerate(paths):
        reference = path.get("class") == "reference"
        assert path.get("stroke") == COLOURS[k % 3], (k, path.get("stroke"))
        assert path.get("stroke-dasharray") == ("6 4" if reference else None), (k, path.get("stroke-dasharray"))
        assert path.findtext(SVG + "title") == ("сравнение: " if reference else "") + NAMES[k % 3]
        assert group.get("clip-path") in {f"url(#{i})" for i in clip_ids}, group.get("clip-path")
        assert path.get("d").startswith("M") and len(path.get("d").split()) > 100, k

    texts = [t.text for t in root.iter(SVG + "text")]
    assert {"t, мс", "I, А", "U, В", "-400", "400"} <= set(texts), texts


def main():
    for with_reference in (False, True):
        check(sys.argv[1], with_reference)
    print("chart SVG read by xml.etree: 3 live paths, and 3 dashed reference paths under them")


if __name__ == "__main__":
    main()
