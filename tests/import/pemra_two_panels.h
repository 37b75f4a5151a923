// A Pemra tower worked out by hand, shared by the import tests, the frame tests and the fuzz seeds.
#pragma once

namespace pemratest {

// Two panels of a square body, the top panel being leg 1:
//   nodes 10 (1, 1, 0), 20 (1.5, 1.5, 3), 30 (2, 2, 6) m, each in all four quadrants;
//   node 40 halfway from 10 to 20, in all four quadrants;
//   main members 10-20 and 20-30 in all four quadrants, the front diagonal 20-21 and its back
//   image 22-23, the auxiliary member 40-41 across the front and its back image 42-43:
//   16 nodes and 12 angles.
inline constexpr const char* kTwoPanelsDat = "0,3,1,3,1,101\n"
                                             "Pemra\n"
                                             "0,0,23,43,0,0\n"
                                             "30,0,33,50,1,0\n"
                                             "10,4,1.0,1.0,0.0\n"
                                             "20,4,1.5,1.5,3.0\n"
                                             "30,4,2.0,2.0,6.0\n"
                                             "40,10,20,2,4\n"
                                             "10,20,0,4,1\n"
                                             "20,30,0,4,1\n"
                                             "20,21,0,2,3\n"
                                             "40,41,12\n";
// Its member information file: sizes, material and bolt counts of the four member lines.
inline constexpr const char* kTwoPanelsIfo = "   MEMBER       SIZE     LENGTH        BOLT  \n"
                                             "10-20 L 110X10H 3.1 2.0,1,6\n"
                                             "20-30 L 100X8H 3.1 2.0,1,5\n"
                                             "20-21 L 63X5S 3.1 2.0,1,2\n"
                                             "40-41 L 45X4S 2.5 1.0,1,1\n"
                                             "           TOWER       WEIGHT :  ( Kg )\n";

} // namespace pemratest
