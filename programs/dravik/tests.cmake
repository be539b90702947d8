# The end-to-end test drags R3track (Rп, four Tabs on from R1track) from 0 by its thumb and
# reads its value in Label5.
set(e2e_drag 4 R3track Label5)
