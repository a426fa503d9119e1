/*
 * Checks the 0x37 model query both ways: the packed request frames to the fixed query bytes, and a
 * reply frame parses into version '1' and the model with trailing spaces trimmed.
 */
#include <gtest/gtest.h>

#include "protocol/DeviceCommands.h"
#include "protocol/FrameCodec.h"

TEST(ModelQuery, PacksTheFixedQueryFrame) {
  TDeviceCmd_37_S cmd;
  cmd.DoPacking();
  EXPECT_EQ(BuildFrame(cmd), Proto::kModelQueryFrame);
}

TEST(ModelQuery, ReplyGivesVersionAndTrimmedModel) {
  const QByteArray frame = BuildFrame(0x37, QByteArray("1VKD27S    "));
  const auto reply = ParseReplyFrame(frame);
  const auto* model = dynamic_cast<const TDeviceCmd_37_R*>(reply.get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->ParamVer(), '1');
  EXPECT_EQ(model->Modal(), QStringLiteral("VKD27S"));
}
