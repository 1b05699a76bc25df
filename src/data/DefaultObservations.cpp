// The 58 observations of the built-in data set "DEFAULT": the program's own HT60 model
// curve for the built-in parameters (S 3.9e-5, T 2170 cuft/ft/day, beta 2.5, r 1400 ft,
// Q 750 gal/min) at 58 times spaced evenly in logarithm from 6.37 to 1485 minutes; times
// to 4 and drawdowns (feet) to 3 significant digits. Made by tools/make_default_obs.cpp
// (veldo-default-obs) and kept as data.

#include "data/DefaultObservations.h"

namespace veldo {

const std::array<DefaultObservation, kDefaultPoints> kDefaultObservations{{
    {6.37f, 0.00476f}, {7.009f, 0.00641f}, {7.713f, 0.00858f}, {8.487f, 0.0113f}, {9.339f, 0.0145f},
    {10.28f, 0.0183f}, {11.31f, 0.0229f},  {12.44f, 0.0286f},  {13.69f, 0.0352f}, {15.06f, 0.0427f},
    {16.58f, 0.0513f}, {18.24f, 0.0612f},  {20.07f, 0.0726f},  {22.09f, 0.0856f}, {24.3f, 0.0997f},
    {26.74f, 0.115f},  {29.43f, 0.133f},   {32.38f, 0.153f},   {35.63f, 0.175f},  {39.2f, 0.198f},
    {43.14f, 0.223f},  {47.47f, 0.251f},   {52.23f, 0.282f},   {57.48f, 0.314f},  {63.24f, 0.349f},
    {69.59f, 0.386f},  {76.58f, 0.426f},   {84.26f, 0.469f},   {92.72f, 0.515f},  {102.0f, 0.563f},
    {112.3f, 0.615f},  {123.5f, 0.669f},   {135.9f, 0.726f},   {149.6f, 0.786f},  {164.6f, 0.848f},
    {181.1f, 0.913f},  {199.3f, 0.983f},   {219.3f, 1.06f},    {241.3f, 1.13f},   {265.5f, 1.21f},
    {292.1f, 1.29f},   {321.5f, 1.38f},    {353.7f, 1.47f},    {389.2f, 1.56f},   {428.3f, 1.65f},
    {471.3f, 1.75f},   {518.6f, 1.85f},    {570.6f, 1.95f},    {627.9f, 2.07f},   {690.9f, 2.18f},
    {760.3f, 2.3f},    {836.6f, 2.41f},    {920.5f, 2.53f},    {1013.0f, 2.64f},  {1115.0f, 2.76f},
    {1226.0f, 2.89f},  {1350.0f, 3.03f},   {1485.0f, 3.17f},
}};

}  // namespace veldo
